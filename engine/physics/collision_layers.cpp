/*
 * Keeps one 16-bit mask per layer, in which bit b of mask a tells whether layers a and b meet. A
 * layer's number is its position in the name list. FromJson starts from masks that let everything
 * meet and clears the ignored pairs; PhysicsWorld then passes the bits to Box2D.
 */
#include "engine/physics/collision_layers.h"

#include "engine/base/error.h"

namespace engine {

CollisionLayers::CollisionLayers() : m_names{"Default"} {
    for (uint16_t& m : m_mask) m = 0xFFFF;
}

CollisionLayers CollisionLayers::FromJson(const Json& doc, const std::string& file) {
    CollisionLayers out;
    auto fail = [&](const std::string& what) -> void { throw EngineError(file + ": " + what); };
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array())
        fail("expected {\"layers\": [...]}");
    // Drops the built-in "Default", so number 0 goes to the first name in the document.
    out.m_names.clear();
    for (const Json& name : doc["layers"]) {
        if (!name.is_string()) fail("layer names are texts");
        out.m_names.push_back(name.get<std::string>());
    }
    // Must precede the "ignore" pairs: a 17th layer would index past m_mask. `fail` throws, so the
    // code below can rely on the range.
    if (out.m_names.empty() || out.m_names.size() > kMaxLayers)
        fail("between 1 and " + std::to_string(kMaxLayers) + " layers");
    if (doc.contains("ignore")) {
        if (!doc["ignore"].is_array()) fail("\"ignore\" is a list of [layer, layer] pairs");
        for (const Json& pair : doc["ignore"]) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                fail("\"ignore\" is a list of [layer, layer] pairs");
            const int a = out.IndexOf(pair[0].get<std::string>());
            const int b = out.IndexOf(pair[1].get<std::string>());
            if (a < 0 || b < 0) fail("unknown layer in " + pair.dump());
            out.SetMeet(a, b, false);
        }
    }
    return out;
}

// With duplicate names the first one wins.
int CollisionLayers::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name) return static_cast<int>(i);
    return -1;
}

bool CollisionLayers::Meet(int a, int b) const {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return false;
    // With layers 1 and 3 ignored, m_mask[1] is 0xFFF7; shifted right by 3 its lowest bit is 0, so
    // they don't meet.
    return (m_mask[a] >> b) & 1u;
}

// Writes both directions to keep the table symmetric. Both numbers must lie in 0 to 15.
void CollisionLayers::SetMeet(int a, int b, bool meet) {
    auto set = [&](int x, int y) {
        if (meet)
            m_mask[x] = static_cast<uint16_t>(m_mask[x] | (1u << y));
        else
            m_mask[x] = static_cast<uint16_t>(m_mask[x] & ~(1u << y));
    };
    set(a, b);
    set(b, a);
}

uint16_t CollisionLayers::CategoryBits(int layer) const {
    return layer >= 0 && layer < kMaxLayers ? static_cast<uint16_t>(1u << layer) : 0;
}
uint16_t CollisionLayers::MaskBits(int layer) const {
    return layer >= 0 && layer < kMaxLayers ? m_mask[layer] : 0;
}

} // namespace engine
