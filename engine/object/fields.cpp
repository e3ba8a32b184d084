/*
 * Turns JSON values from scene and template files into typed component fields. Each reader checks
 * the JSON kind before it converts, and throws FieldError with the offending value or path when it
 * does not fit. Vectors, colours and rectangles go through one range-checked number reader, while
 * object references are resolved by path among the roots held in the LoadContext. Sprites build on
 * the texture and number readers.
 */
#include "engine/object/fields.h"

#include "engine/audio/audio_clip.h"
#include "engine/object/template.h"
#include "engine/render/sprite.h"
#include "engine/res/resources.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace {
// Falls back to the raw name when demangling fails. The buffer comes from malloc, hence the free,
// which accepts null too.
std::string Demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && out ? out : name;
    std::free(out);
    return result;
}

float Number(const Json& j, const char* what) {
    if (!j.is_number()) throw FieldError(std::string("expected a number for ") + what + ", got " + j.dump());
    // Read as a double so that 1e39, say, can be compared with the float limit before it is
    // narrowed.
    const double value = j.get<double>();
    // Beyond the float range a value would become infinite (and a body there stops Box2D).
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        throw FieldError(std::string("the number for ") + what + " is out of range: " + j.dump());
    return static_cast<float>(value);
}
} // namespace

GameObject* LoadContext::FindObject(const std::string& path) const {
    // In a template, paths start below its first root, so the root's own name is not part of them;
    // an empty path or "." is that root itself.
    if (m_isTemplate) {
        if (m_roots.empty()) throw FieldError("no object to look '" + path + "' up in");
        if (path.empty() || path == ".") return m_roots.front();
        if (Transform* t = m_roots.front()->transform().Find(path)) return t->gameObject();
        throw FieldError("no object at '" + path + "' in this template");
    }
    // In a scene the path begins with a root's name: "FrontLayer/Bird" splits into "FrontLayer"
    // and "Bird". Without a slash the whole path is the root's name and the rest is empty.
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    // Roots may share a name, so when the rest is not found under one, the search goes on to the
    // next.
    for (GameObject* root : m_roots) {
        if (root->name() != first) continue;
        if (Transform* t = root->transform().Find(rest)) return t->gameObject();
    }
    throw FieldError("no object at '" + path + "' in this scene");
}

void ReadField(const Json& j, bool& out, const LoadContext&) {
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + j.dump());
    out = j.get<bool>();
}

void ReadField(const Json& j, float& out, const LoadContext&) {
    out = Number(j, "the value");
}

void ReadField(const Json& j, double& out, const LoadContext&) {
    if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
    out = j.get<double>();
}

// A number written as 2.0 is refused as well, since JSON holds it as a floating-point value.
void ReadField(const Json& j, int& out, const LoadContext&) {
    if (!j.is_number_integer()) throw FieldError("expected an integer, got " + j.dump());
    // Unsigned values are compared as uint64_t, because one above the int64_t range could wrap to
    // a negative number and pass: 18446744073709551615 would look like -1. So 3000000000 is
    // refused here, while -5 takes the signed branch.
    const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                             : j.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                                   j.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) throw FieldError("the integer is out of range: " + j.dump());
    out = j.get<int>();
}

void ReadField(const Json& j, std::string& out, const LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a text, got " + j.dump());
    out = j.get<std::string>();
}

void ReadField(const Json& j, Vector2& out, const LoadContext&) {
    if (!j.is_array() || j.size() != 2) throw FieldError("expected [x, y], got " + j.dump());
    out = {Number(j[0], "x"), Number(j[1], "y")};
}

void ReadField(const Json& j, Vector3& out, const LoadContext&) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3))
        throw FieldError("expected [x, y, z], got " + j.dump());
    // With two numbers z becomes 0, so [3, 4] gives (3, 4, 0).
    out = {Number(j[0], "x"), Number(j[1], "y"), j.size() == 3 ? Number(j[2], "z") : 0.0f};
}

void ReadField(const Json& j, Color& out, const LoadContext&) {
    if (j.is_string()) {
        if (!Color::FromHex(j.get<std::string>(), out))
            throw FieldError("expected #RRGGBB or #RRGGBBAA, got " + j.dump());
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw FieldError("expected [r, g, b, a], got " + j.dump());
    // Three numbers mean an opaque colour: alpha becomes 1.
    out = {Number(j[0], "r"), Number(j[1], "g"), Number(j[2], "b"), j.size() == 4 ? Number(j[3], "a") : 1.0f};
}

void ReadField(const Json& j, Rect& out, const LoadContext&) {
    if (!j.is_array() || j.size() != 4) throw FieldError("expected [x, y, width, height], got " + j.dump());
    out = {Number(j[0], "x"), Number(j[1], "y"), Number(j[2], "width"), Number(j[3], "height")};
}

// JSON null means no object and gives a null pointer; a path that leads nowhere throws in
// FindObject instead.
GameObject* ReadObjectPath(const Json& j, const LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw FieldError("expected an object path, got " + j.dump());
    return ctx.FindObject(j.get<std::string>());
}

// `type` is a typeid name, made readable for the message.
void ThrowMissingComponent(const std::string& path, const char* type) {
    throw FieldError("the object '" + path + "' has no " + Demangle(type));
}

void ReadField(const Json& j, ObjRef& out, const LoadContext& ctx) {
    out = ObjRef(ReadObjectPath(j, ctx));
}

void ReadField(const Json& j, Sprite& out, const LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (j.is_string()) {
        std::shared_ptr<Texture> texture;
        ReadField(j, texture, ctx);
        out = Sprite::Create(texture);
        return;
    }
    if (!j.is_object() || !j.contains("texture"))
        throw FieldError("expected a texture path or {\"texture\": ...}");
    std::shared_ptr<Texture> texture;
    ReadField(j.at("texture"), texture, ctx);
    // Create comes before the other keys are read, since it assigns the whole sprite and would
    // overwrite them; keys the file leaves out keep what Create set.
    out = Sprite::Create(texture);
    // An unknown key throws, so a misspelt "pivot" is reported rather than ignored. By then `out`
    // has already been changed.
    for (auto& [key, value] : j.items()) {
        if (key == "texture")
            continue;
        else if (key == "rect")
            ReadField(value, out.rect, ctx);
        else if (key == "pivot")
            ReadField(value, out.pivot, ctx);
        else if (key == "pixelsPerUnit")
            ReadField(value, out.pixelsPerUnit, ctx);
        else
            throw FieldError("a sprite has no '" + key + "'");
    }
}

} // namespace engine
