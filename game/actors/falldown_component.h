#pragma once
// A downward-only step mover: like MoveComponent but without gates or target, and it shows its
// steps through the animator's "Climb" flag.

#include "engine/object/component.h"

namespace engine {
class Animator;
class FieldList;
} // namespace engine

namespace game {

class FalldownComponent final : public engine::Component {
public:
    static constexpr float kStepTime = 0.2f;

    static void Fields(engine::FieldList& f);
    void Start() override;
    void Update() override;

    void FallDown();
    void SetIsAuto(bool isAuto) { m_isAuto = isAuto; }
    void SetSpeed(float speed) { m_speed = speed; }

private:
    float m_speed = 0.1f;
    bool m_isAuto = false;
    engine::CompRef<engine::Animator> m_animator;
    float m_costTime = 0;
    float m_beginY = 0;
    float m_endY = 0;
    float m_x = 0;
    float m_z = 0;
    bool m_moving = false;
};

} // namespace game
