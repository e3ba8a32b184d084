#pragma once
// Component types that scene and template files can name, each with the fields a file may set.
// A component declares its fields in a static `Fields(FieldList&)`:
//
//     static void Fields(FieldList& f) {
//         f.Add("m_speed", &MoveComponent::m_speed);
//     }
//
// and is registered once by name: ComponentRegistry::Instance().Register<MoveComponent>("MoveComponent").

#include "engine/base/json.h"
#include "engine/object/component.h"
#include "engine/object/fields.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

using FieldSetter = std::function<void(Component&, const Json&, const LoadContext&)>;

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, FieldSetter, std::less<>> fields;
};

class FieldList {
public:
    explicit FieldList(ComponentType& type) : m_type(type) {}

    /// A member read with its type's ReadField.
    template <class C, class M> FieldList& Add(std::string name, M C::*member) {
        m_type.fields[std::move(name)] = [member](Component& c, const Json& j, const LoadContext& ctx) {
            ReadField(j, static_cast<C&>(c).*member, ctx);
        };
        return *this;
    }
    /// A field with its own reader.
    template <class C>
    FieldList& Custom(std::string name, std::function<void(C&, const Json&, const LoadContext&)> fn) {
        m_type.fields[std::move(name)] = [fn](Component& c, const Json& j, const LoadContext& ctx) {
            fn(static_cast<C&>(c), j, ctx);
        };
        return *this;
    }

private:
    ComponentType& m_type;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T> void Register(std::string name) {
        ComponentType type;
        type.name = name;
        type.create = [] {
            auto component = std::make_unique<T>();
            component->template NoteOwnHooks<T>();
            return component;
        };
        FieldList fields(type);
        if constexpr (requires(FieldList & f) { T::Fields(f); }) T::Fields(fields);
        m_types[std::move(name)] = std::move(type);
    }

    const ComponentType* Find(std::string_view name) const;

private:
    std::map<std::string, ComponentType, std::less<>> m_types;
};

} // namespace engine
