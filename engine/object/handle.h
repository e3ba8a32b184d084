#pragma once
// Handles to scene objects and components: an index into the registry plus the serial number the
// slot had when the handle was made. A handle to something destroyed turns false, even if the
// slot has been reused since. Serials are unique for the whole process, so a handle kept from an
// earlier engine never matches an object of a later one.

#include <cstdint>
#include <functional>

namespace engine {

class GameObject;
class Component;

namespace detail {
GameObject* ResolveObject(uint32_t index, uint64_t serial);
Component* ResolveComponent(uint32_t index, uint64_t serial);
[[noreturn]] void ThrowMissing(const char* what);
} // namespace detail

/// Handle to a scene object.
class ObjRef {
public:
    ObjRef() = default;
    ObjRef(std::nullptr_t) {}
    ObjRef(const GameObject* obj); // implicit: any live object pointer makes a handle

    /// The object, or nullptr when it no longer exists.
    GameObject* Get() const { return m_serial ? detail::ResolveObject(m_index, m_serial) : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    /// Throws MissingReferenceError when the object no longer exists.
    GameObject* operator->() const;
    GameObject& operator*() const { return *operator->(); }

    bool operator==(const ObjRef& o) const { return m_serial == o.m_serial; }
    uint64_t serial() const { return m_serial; }

private:
    uint32_t m_index = 0;
    uint64_t m_serial = 0;
};

/// Handle to a component of type T (or a type derived from it).
template <class T> class CompRef {
public:
    CompRef() = default;
    CompRef(std::nullptr_t) {}
    CompRef(const T* comp); // implicit, defined in component.h

    T* Get() const {
        return m_serial ? static_cast<T*>(detail::ResolveComponent(m_index, m_serial)) : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p) detail::ThrowMissing("component");
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const CompRef& o) const { return m_serial == o.m_serial; }
    uint64_t serial() const { return m_serial; }

private:
    uint32_t m_index = 0;
    uint64_t m_serial = 0;
};

} // namespace engine

template <> struct std::hash<engine::ObjRef> {
    size_t operator()(const engine::ObjRef& r) const noexcept { return std::hash<uint64_t>{}(r.serial()); }
};
