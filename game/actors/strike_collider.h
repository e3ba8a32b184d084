#pragma once
// Keeps its object's collider live only while the object's animator plays one state (the attacking
// branch's "Strike", when its picture lies across the climber's column), so that a hit always
// matches what is drawn and the wind-up before it is a warning, never a hit.

#include "engine/object/component.h"

#include <string>

namespace engine {
class Animator;
class Collider2D;
class FieldList;
} // namespace engine

namespace game {

class StrikeCollider final : public engine::Component {
public:
    static void Fields(engine::FieldList& f);
    void Awake() override;
    void OnEnable() override { Sync(); }
    // After the animator has moved on: the collider of the next contact step is the frame now shown.
    void LateUpdate() override { Sync(); }

    const std::string& liveState() const { return m_liveState; }

private:
    void Sync();

    std::string m_liveState = "Strike";
    engine::CompRef<engine::Animator> m_animator;
    engine::CompRef<engine::Collider2D> m_collider;
};

} // namespace game
