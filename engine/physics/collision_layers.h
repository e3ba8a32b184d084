#pragma once
// Named collision layers and which pairs of them meet, read from Settings/physics.json:
//
//   {"layers": ["Default", "Player", "Monkey", "Prop"],
//    "ignore": [["Player", "Prop"]]}
//
// Every pair meets unless it is listed under "ignore".

#include "engine/base/json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CollisionLayers {
public:
    static constexpr int kMaxLayers = 16; // Box2D filters have 16 category bits

    CollisionLayers(); ///< only "Default", meeting itself
    /// Throws EngineError naming `file` for an unknown layer or a malformed document.
    static CollisionLayers FromJson(const Json& doc, const std::string& file);

    int IndexOf(std::string_view name) const;
    const std::string& NameOf(int layer) const { return m_names.at(static_cast<size_t>(layer)); }
    size_t count() const { return m_names.size(); }
    bool Meet(int a, int b) const;
    void SetMeet(int a, int b, bool meet);
    uint16_t CategoryBits(int layer) const;
    uint16_t MaskBits(int layer) const;

private:
    std::vector<std::string> m_names;
    uint16_t m_mask[kMaxLayers];
};

} // namespace engine
