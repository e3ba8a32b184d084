#pragma once
// Reading component fields from scene and template files. Each supported field type has a
// ReadField overload; a wrong JSON kind throws FieldError, which the builder turns into a
// TemplateError naming the file, object, component and field.
//
//   number, integer, enum  ->  3.5, 2           text   -> "abc"        flag -> true
//   Vector2 / Vector3      ->  [x, y] / [x, y, z]      Color -> [r, g, b, a] or "#RRGGBB(AA)"
//   ObjRef, CompRef<T>     ->  path inside the same file ("FrontLayer/Bird"; "." is a template's root)
//   texture, audio clip, template  ->  resource path ("ClimbSceneTextures/img_mishu"; a template
//                                     that is not there is an error, a texture or clip is none)
//   Sprite                 ->  texture path, or {"texture": ..., "rect": [x, y, w, h], "pivot": [px, py]}
//   std::vector<X>         ->  [X, X, ...]

#include "engine/base/error.h"
#include "engine/base/json.h"
#include "engine/base/math.h"
#include "engine/object/handle.h"
#include "engine/res/resources.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Texture;
class AudioClip;
class Template;
struct Sprite;

class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What a field reader may look up: objects of the file being built.
class LoadContext {
public:
    LoadContext(std::string file, std::vector<GameObject*> roots, bool isTemplate)
        : m_file(std::move(file)), m_roots(std::move(roots)), m_isTemplate(isTemplate) {}
    const std::string& file() const { return m_file; }
    /// The object at `path` inside this file; throws FieldError when there is none.
    GameObject* FindObject(const std::string& path) const;

private:
    std::string m_file;
    std::vector<GameObject*> m_roots;
    bool m_isTemplate;
};

void ReadField(const Json& j, bool& out, const LoadContext&);
void ReadField(const Json& j, float& out, const LoadContext&);
void ReadField(const Json& j, double& out, const LoadContext&);
void ReadField(const Json& j, int& out, const LoadContext&);
void ReadField(const Json& j, std::string& out, const LoadContext&);
void ReadField(const Json& j, Vector2& out, const LoadContext&);
void ReadField(const Json& j, Vector3& out, const LoadContext&);
void ReadField(const Json& j, Color& out, const LoadContext&);
void ReadField(const Json& j, Rect& out, const LoadContext&);
void ReadField(const Json& j, ObjRef& out, const LoadContext& ctx);
void ReadField(const Json& j, Sprite& out, const LoadContext&);

/// Component on the object at a path; the component must be there.
GameObject* ReadObjectPath(const Json& j, const LoadContext& ctx);
[[noreturn]] void ThrowMissingComponent(const std::string& path, const char* type);

template <class C> void ReadField(const Json& j, CompRef<C>& out, const LoadContext& ctx);

/// Any resource kind the ResourceStore loads: textures, clips, templates, animators... A missing
/// texture or clip is none (logged once): the object lacks a picture or a sound. A missing
/// template is an error, since the object would have nothing to build later.
template <class T> void ReadField(const Json& j, std::shared_ptr<T>& out, const LoadContext&) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) throw FieldError("expected a resource path, got " + j.dump());
    const std::string path = j.get<std::string>();
    try {
        out = Resources::Load<T>(path);
    } catch (const EngineError& e) {
        throw FieldError(e.what()); // the resource's own file cannot be read; the message names it
    }
    if constexpr (std::is_same_v<T, Template>)
        if (!out) throw FieldError("no template '" + path + "' (Resources/" + path + ".json)");
}

template <class E>
requires std::is_enum_v<E>
void ReadField(const Json& j, E& out, const LoadContext& ctx) {
    int v = 0;
    ReadField(j, v, ctx);
    out = static_cast<E>(v);
}

template <class X> void ReadField(const Json& j, std::vector<X>& out, const LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list");
    out.clear();
    out.reserve(j.size());
    for (const Json& item : j) {
        X x{};
        ReadField(item, x, ctx);
        out.push_back(std::move(x));
    }
}

} // namespace engine

#include "engine/object/game_object.h"

namespace engine {
template <class C> void ReadField(const Json& j, CompRef<C>& out, const LoadContext& ctx) {
    GameObject* obj = ReadObjectPath(j, ctx);
    if (!obj) {
        out = nullptr;
        return;
    }
    C* c = obj->GetComponent<C>();
    if (!c) ThrowMissingComponent(obj->Path(), typeid(C).name());
    out = CompRef<C>(c);
}
} // namespace engine
