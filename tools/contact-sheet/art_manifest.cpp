/*
 * Turns the manifest's JSON into three typed lists. FromFile parses the whole text, then takes
 * each entry through small helpers that check a key's presence and type before reading it.
 * FromFile builds a `where` text for each entry and the helpers put it in front of their messages,
 * as in "m.json: texture bg: no 'svg'". The first fault throws, so a half-filled manifest is never
 * returned.
 */
#include "tools/contact-sheet/art_manifest.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tools {

namespace {

using nlohmann::json;

// The reference points into `entry`, which must outlive it. The check comes first because the
// const operator[] is undefined for an absent key.
const json& Field(const json& entry, const char* key, const std::string& where) {
    if (!entry.is_object() || !entry.contains(key)) throw std::runtime_error(where + ": no '" + key + "'");
    return entry[key];
}

std::string Text(const json& entry, const char* key, const std::string& where) {
    const json& v = Field(entry, key, where);
    if (!v.is_string()) throw std::runtime_error(where + ": '" + key + "' is not a text");
    return v.get<std::string>();
}

std::pair<double, double> Pair(const json& entry, const char* key, const std::string& where) {
    const json& v = Field(entry, key, where);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw std::runtime_error(where + ": '" + key + "' is [a, b]");
    return {v[0].get<double>(), v[1].get<double>()};
}

// contains() is false for a root that is no object, so such a file ends in this error too. An
// empty list passes.
const json& List(const json& doc, const char* key, const std::string& file) {
    if (!doc.contains(key) || !doc[key].is_array())
        throw std::runtime_error(file + ": no list '" + key + "'");
    return doc[key];
}

} // namespace

ArtManifest ArtManifest::FromFile(const std::filesystem::path& path) {
    const std::string file = path.string();
    std::ifstream in(path);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    try {
        doc = json::parse(text.str());
    } catch (const json::parse_error& e) {
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
    ArtManifest m;
    for (const json& t : List(doc, "textures", file)) {
        // Built before the name is checked, hence the "?"; value() would throw on an entry that is
        // no object.
        const std::string where = file + ": texture " + (t.is_object() ? t.value("name", "?") : "?");
        const auto [w, h] = Pair(t, "size", where);
        m.textures.push_back({Text(t, "name", where), Text(t, "svg", where), int(w), int(h)});
    }
    for (const json& a : List(doc, "animators", file)) {
        const std::string where = file + ": animator " + (a.is_object() ? a.value("name", "?") : "?");
        AnimatorEntry e{Text(a, "name", where), Text(a, "json", where), Text(a, "sheet", where), {}};
        for (const json& t : Field(a, "triggers", where)) e.triggers.push_back(t.get<std::string>());
        m.animators.push_back(std::move(e));
    }
    for (const json& s : List(doc, "sounds", file)) {
        const std::string where = file + ": sound " + (s.is_object() ? s.value("name", "?") : "?");
        const auto [lo, hi] = Pair(s, "length", where);
        const json& loop = Field(s, "loop", where);
        // Checked here so that 1 or "true" fails with the sound's name, not with the library's
        // bare type error.
        if (!loop.is_boolean()) throw std::runtime_error(where + ": 'loop' is true or false");
        m.sounds.push_back({Text(s, "name", where), Text(s, "recipe", where), lo, hi, loop.get<bool>()});
    }
    return m;
}

// The first match wins. The pointer leads into `textures` and dangles once that vector grows or
// the manifest goes.
const TextureEntry* ArtManifest::FindTexture(const std::string& name) const {
    for (const TextureEntry& t : textures)
        if (t.name == name) return &t;
    return nullptr;
}

} // namespace tools
