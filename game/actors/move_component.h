#pragma once
// The vertical step mover of every climbing or falling actor: each step lifts (or lowers) its object
// by `m_speed` over 0.2 seconds. A new step always starts from where the object is, so however fast
// the steps are asked for the object never moves faster than one step length per 0.2 seconds. In
// automatic mode a new step starts by itself whenever none is running; with a target the mover
// stops for good once it has come within one step length of it.

#include "engine/base/math.h"
#include "engine/object/component.h"

#include <cstdint>

namespace engine {
class Animator;
class FieldList;
} // namespace engine

namespace game {

class DeadComponent;

enum class MoveDir : int32_t { Up = 0, Down = 1 };

class MoveComponent final : public engine::Component {
public:
    static constexpr float kStepTime = 0.2f;

    static void Fields(engine::FieldList& f);
    void Start() override;
    void Update() override;

    void MoveUp() { BeginStep(MoveDir::Up); }
    void MoveDown() { BeginStep(MoveDir::Down); }
    void SetPlaying(bool isPlaying) { m_isPlaying = isPlaying; }
    bool IsPlaying() const { return m_isPlaying; }
    void SetSpeed(float speed) { m_speed = speed; }
    float GetSpeed() const { return m_speed; }
    void SetIsAuto(bool isAuto) { m_isAuto = isAuto; }
    bool IsAuto() const { return m_isAuto; }
    void SetMoveDir(MoveDir dir) { m_dir = dir; }
    void SetTargetPos(engine::Vector3 pos);
    /// Steps by itself, showing the flight animation.
    void FlyUp() { m_isFly = m_isAuto = true; }
    void StopFly() { m_isFly = m_isAuto = false; }
    bool IsFly() const { return m_isFly; }
    bool IsMoving() const { return m_moving; }
    /// Stopped for good at its target.
    bool ReachedTarget() const { return m_haveTarget && m_haveMoveToTarget; }

private:
    void BeginStep(MoveDir dir);

    float m_speed = 0.1f; // step length in world units; set on the template
    bool m_isAuto = false;
    MoveDir m_dir = MoveDir::Up;
    engine::CompRef<engine::Animator> m_animator;
    float m_costTime = 0;
    float m_beginY = 0;
    float m_endY = 0;
    float m_x = 0;
    float m_z = 0;
    bool m_moving = false;
    engine::Vector3 m_targetPos{};
    bool m_haveTarget = false;
    bool m_haveMoveToTarget = true;
    engine::CompRef<DeadComponent> m_deadComponent;
    bool m_isPlaying = false;
    bool m_isFly = false;
};

} // namespace game
