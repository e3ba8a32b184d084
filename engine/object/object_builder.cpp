/*
 * Turns scene and template JSON into live objects in three passes. Builder's CreateTree makes the
 * objects and attaches their components unwoken, queueing a pointer to each component's JSON;
 * SetFields then works through that queue once the whole tree exists, so a field can refer to an
 * object written later in the file; the Build functions wake the roots last. Anything thrown in
 * the first two passes destroys the roots made so far before the error goes on to the caller. Both
 * Instantiate overloads go through BuildTemplate.
 */
#include "engine/object/object_builder.h"

#include "engine/base/error.h"
#include "engine/base/json_file.h"
#include "engine/object/component_registry.h"
#include "engine/object/template.h"
#include "engine/object/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// One component waiting for its fields. The pointers are borrowed, and json points into the
// caller's document, so that document must outlive the SetFields call.
struct PendingFields {
    Component* component;
    const ComponentType* type;
    const Json* json;
};

class Builder {
public:
    explicit Builder(std::string file) : m_file(std::move(file)) {}

    // Only an object without a parent goes into m_roots, and it does so before its keys are read,
    // so DiscardAll also reaches a root whose own keys fail.
    GameObject* CreateTree(const Json& j, Transform* parent) {
        if (!j.is_object()) Fail("", "an object must be a JSON object");
        if (!j.contains("name") || !j["name"].is_string()) Fail("", "an object needs a \"name\" text");
        GameObject* obj = World::Current().CreateObject(j["name"].get<std::string>(), parent);
        if (!parent) m_roots.push_back(obj);
        for (auto& [key, value] : j.items()) {
            try {
                ReadObjectKey(obj, key, value);
            } catch (const FieldError& e) {
                Fail(obj->Path(), "'" + key + "': " + e.what());
            }
        }
        return obj;
    }

    // Looks each key up in the component type's field table. An unknown key is an error rather
    // than skipped, so a misspelt field name stops the build.
    void SetFields(const std::vector<GameObject*>& roots, bool isTemplate) {
        const LoadContext ctx(m_file, roots, isTemplate);
        for (const PendingFields& p : m_pending) {
            for (auto& [key, value] : p.json->items()) {
                if (key == "type" || key == "enabled") continue;
                auto field = p.type->fields.find(key);
                if (field == p.type->fields.end())
                    Fail(p.component->gameObject()->Path(),
                         "component " + p.type->name + " has no field '" + key + "'");
                try {
                    field->second(*p.component, value, ctx);
                } catch (const FieldError& e) {
                    Fail(p.component->gameObject()->Path(), p.type->name + "." + key + ": " + e.what());
                }
            }
        }
    }

    const std::vector<GameObject*>& roots() const { return m_roots; }

    void DiscardAll() {
        for (GameObject* root : m_roots) World::Current().DestroyImmediate(root);
        m_roots.clear();
    }

    // Fail("Bird/Wing", "bad key") gives the file name followed by ": object 'Bird/Wing': bad
    // key"; with an empty object only ": bad key" follows, for errors raised before there is an
    // object to name.
    [[noreturn]] void Fail(const std::string& object, const std::string& what) const {
        throw TemplateError(m_file + (object.empty() ? "" : ": object '" + object + "'") + ": " + what);
    }

private:
    void ReadObjectKey(GameObject* obj, const std::string& key, const Json& value) {
        static const LoadContext noRefs("", {}, true);
        if (key == "name") return;
        if (key == "tag") {
            std::string tag;
            ReadField(value, tag, noRefs);
            obj->SetTag(std::move(tag));
        } else if (key == "layer") {
            obj->SetLayer(ReadLayer(value));
        } else if (key == "active") {
            bool active = true;
            ReadField(value, active, noRefs);
            obj->SetActive(active); // nothing is awake yet: this only sets the flags
        } else if (key == "position") {
            Vector3 p;
            ReadField(value, p, noRefs);
            obj->transform().SetLocalPosition(p);
        } else if (key == "rotation") {
            float r = 0;
            ReadField(value, r, noRefs);
            obj->transform().SetLocalRotation(r);
        } else if (key == "scale") {
            Vector3 s;
            ReadField(value, s, noRefs);
            obj->transform().SetLocalScale(s);
        } else if (key == "components") {
            if (!value.is_array()) throw FieldError("expected a list of components");
            for (const Json& c : value) AddComponent(obj, c);
        } else if (key == "children") {
            if (!value.is_array()) throw FieldError("expected a list of objects");
            for (const Json& child : value) CreateTree(child, &obj->transform());
        } else {
            throw FieldError("objects have no such key");
        }
    }

    void AddComponent(GameObject* obj, const Json& c) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            throw FieldError("a component needs a \"type\" text");
        const std::string name = c["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Instance().Find(name);
        if (!type) throw FieldError("no component type named '" + name + "'");
        std::unique_ptr<Component> component = type->create();
        if (c.contains("enabled")) {
            bool enabled = true;
            ReadField(c["enabled"], enabled, LoadContext("", {}, true));
            if (!enabled) component->SetEnabled(false); // not attached yet: no hooks run
        }
        // Attached without waking, since Awake must not run before SetFields has filled the
        // fields. The unique_ptr is given up here, so the returned pointer is the one to queue.
        Component* added = World::Current().Attach(obj, std::move(component), /*wake=*/false);
        m_pending.push_back({added, type, &c});
    }

    static int ReadLayer(const Json& value) {
        if (value.is_number_integer()) return value.get<int>();
        if (!value.is_string()) throw FieldError("expected a layer name");
        const int layer = PhysicsWorld::Current().layers().IndexOf(value.get<std::string>());
        if (layer < 0)
            throw FieldError("no layer named '" + value.get<std::string>() + "' in Settings/physics.json");
        return layer;
    }

    std::string m_file;
    std::vector<GameObject*> m_roots;
    std::vector<PendingFields> m_pending;
};

} // namespace

std::vector<GameObject*> ObjectBuilder::BuildScene(const Json& doc, const std::string& file) {
    Builder b(file);
    try {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            b.Fail("", "a scene file holds {\"objects\": [...]}");
        // Runs before any object is created, so a stray top-level key fails with nothing to undo.
        for (auto& [key, value] : doc.items())
            if (key != "objects") b.Fail("", "a scene file has no key '" + key + "'");
        for (const Json& j : doc["objects"]) b.CreateTree(j, nullptr);
        b.SetFields(b.roots(), /*isTemplate=*/false);
    } catch (const Json::exception& e) {
        // Errors of the JSON library become a TemplateError with the file name in front; other
        // exceptions are rethrown unchanged below, after the same clean-up.
        b.DiscardAll();
        throw TemplateError(file + ": " + e.what());
    } catch (...) {
        b.DiscardAll();
        throw;
    }
    for (GameObject* root : b.roots()) World::Current().WakeTree(root);
    return b.roots();
}

GameObject* ObjectBuilder::BuildTemplate(const Template& t, Transform* parent,
                                         const std::function<void(GameObject*)>& place) {
    Builder b(t.file().string());
    GameObject* root = nullptr;
    try {
        // Built with no parent at first, so that m_roots holds it and DiscardAll can remove it on
        // a later failure, even after SetParent. Passing false to SetParent keeps the file's local
        // position, rotation and scale, now relative to the new parent.
        root = b.CreateTree(t.root(), nullptr);
        b.SetFields({root}, /*isTemplate=*/true);
        if (parent) root->transform().SetParent(parent, false);
        if (place) place(root);
    } catch (const Json::exception& e) {
        b.DiscardAll();
        throw TemplateError(t.file().string() + ": " + e.what());
    } catch (...) {
        b.DiscardAll();
        throw;
    }
    World::Current().WakeTree(root);
    return root;
}

// Returns nullptr when ReadJsonFile yields no document, so callers must check the result.
std::shared_ptr<Template> Template::FromFile(const std::filesystem::path& file, std::string path) {
    std::optional<Json> doc = ReadJsonFile<TemplateError>(file);
    if (!doc) return nullptr;
    return std::make_shared<Template>(std::move(path), file, std::move(*doc));
}

// The callback runs after SetParent, so the world values are converted through the new parent:
// under an unrotated, unscaled parent at x 10, position x 12 becomes local x 2. The scale stays as
// the template gives it.
GameObject* GameObject::Instantiate(const Template& original, Vector3 position, float rotation,
                                    Transform* parent) {
    return ObjectBuilder::BuildTemplate(original, parent, [&](GameObject* root) {
        root->transform().SetPosition(position);
        root->transform().SetRotation(rotation);
    });
}

GameObject* GameObject::Instantiate(const Template& original, Transform* parent) {
    return ObjectBuilder::BuildTemplate(original, parent);
}

} // namespace engine
