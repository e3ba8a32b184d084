#pragma once
// A scene object: a name, a tag, a physics layer, an active flag, a transform and components.
// Objects are owned by the World; code keeps ObjRef handles across frames.

#include "engine/object/handle.h"
#include "engine/object/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Template;

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    /// Creates an empty, active root object in the current world.
    static GameObject* Create(std::string name);
    /// Finds an object by its path of names from a root object ("FrontLayer/Bird"); inactive ones too.
    static GameObject* Find(std::string_view path);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// Destroys the object (and its children) at the end of this frame, or `seconds` of scaled time
    /// from now. It keeps existing until then.
    static void Destroy(ObjRef obj, float seconds = 0);
    /// Keeps a root object alive across scene loads.
    static void DontDestroyOnLoad(GameObject* obj);
    /// Builds an object from a template at a world position and rotation, under `parent`.
    static GameObject* Instantiate(const Template& original, Vector3 position, float rotation = 0,
                                   Transform* parent = nullptr);
    static GameObject* Instantiate(const Template& original, Transform* parent = nullptr);

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    bool dontDestroyOnLoad() const { return m_dontDestroyOnLoad; }

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    ObjRef ref() const { return ObjRef(this); }
    /// Path of names from the root, for messages ("FrontLayer/Bird").
    std::string Path() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    /// Creates a component; it gets Awake and OnEnable at once when the object is active.
    template <class T, class... Args> T* AddComponent(Args&&... args);
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    uint32_t index() const { return m_index; }
    uint64_t serial() const { return m_serial; }

private:
    friend class World;
    explicit GameObject(std::string name);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_dontDestroyOnLoad = false;
    bool m_destroying = false;
    bool m_destroyQueued = false; // in the World's pending destructions, due at m_destroyAt
    double m_destroyAt = 0;
    uint32_t m_index = 0;
    uint64_t m_serial = 0;
    Transform m_transform{this};
    std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace engine

#include "engine/object/component.h"

namespace engine {

template <class T> T* GameObject::GetComponent() const {
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : m_transform.children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !m_activeInHierarchy) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : m_transform.children())
        for (T* t : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T, class... Args> T* GameObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->template NoteOwnHooks<T>();
    return static_cast<T*>(AddComponent(std::move(component)));
}

} // namespace engine
