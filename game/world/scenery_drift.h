#pragma once
// A piece of scenery that drifts through the view so that the scene lives between taps: a cloud
// sliding across the sky, a leaf (at night a firefly) floating down past the trunk, swaying and
// turning. It takes the picture of the level's scenery set and wraps round the view's edges; it
// never touches anything (no collider) and moves in game time, so a paused game stands still.

#include "engine/base/math.h"
#include "engine/object/component.h"

#include <string>

namespace engine {
class FieldList;
}

namespace game {

class SceneryDrift final : public engine::Component {
public:
    static void Fields(engine::FieldList& f);
    void Start() override;
    void Update() override;

private:
    void TakePicture();
    void WrapAroundTheView(engine::Vector3& p, float halfWidth, float halfHeight);

    std::string m_texture;        ///< resource path without the set's number: "ClimbSceneTextures/cloud"
    engine::Vector2 m_velocity{}; ///< units a second
    float m_sway = 0;             ///< units to either side of its path
    float m_swayPeriod = 3;       ///< seconds of one sway
    float m_spin = 0;             ///< degrees a second, turning back and forth with the sway
    bool m_followView = false;    ///< wraps round the top and bottom of the view too (it falls)

    bool m_hasPicture = false;
    engine::Vector3 m_path{}; ///< where it would be without its sway
    float m_time = 0;
    int m_wraps = 0;
};

} // namespace game
