/*
 * Moves its object vertically, one step at a time. BeginStep fixes the start and end heights;
 * Update interpolates between them and then tests the target. Each move writes back the x and z
 * stored by Start, so a sideways shift made elsewhere is undone while steps run.
 */
#include "game/actors/move_component.h"

#include "game/actors/dead_component.h"

#include "engine/loop/time.h"
#include "engine/object/component_registry.h"
#include "engine/render/animator.h"

#include <algorithm>

namespace game {

void MoveComponent::Fields(engine::FieldList& f) {
    f.Add("m_speed", &MoveComponent::m_speed).Add("m_isAuto", &MoveComponent::m_isAuto).Add("m_dir", &MoveComponent::m_dir);
}

void MoveComponent::Start() {
    m_haveTarget = false;
    m_haveMoveToTarget = false;
    m_deadComponent = GetComponent<DeadComponent>();
    m_animator = GetComponentInChildren<engine::Animator>();
    const engine::Vector3 p = transform()->position();
    m_x = p.x;
    m_z = p.z;
    m_isFly = false;
}

void MoveComponent::SetTargetPos(engine::Vector3 pos) {
    m_targetPos = pos;
    m_haveTarget = true;
    // A new target sets a mover going again that had stopped at an earlier one.
    m_haveMoveToTarget = false;
}

void MoveComponent::BeginStep(MoveDir dir) {
    // Automatic mode repeats the stored direction, so a MoveDown also turns the steps that follow.
    m_dir = dir;
    if (engine::Animator* a = m_animator.Get()) {
        a->SetSpeed(1);
        a->SetTrigger(m_isFly ? "Fly" : "Move");
    }
    m_moving = true;
    m_costTime = 0;
    m_beginY = transform()->position().y;
    // With m_speed 0.5 at height 10, a step up ends at 10.5 and a step down at 9.5.
    m_endY = m_beginY + (dir == MoveDir::Up ? m_speed : -m_speed);
}

void MoveComponent::Update() {
    if (!m_isPlaying || (m_haveTarget && m_haveMoveToTarget)) return;
    if (DeadComponent* dead = m_deadComponent.Get(); dead && dead->IsDead()) return;
    if (!m_moving) {
        if (!m_isAuto) return;
        BeginStep(m_dir);
    }
    m_costTime += engine::Time::deltaTime();
    float t = m_costTime / kStepTime;
    if (t >= 1 - 1e-4f) { // summed frame times fall a rounding error short of the step time
        t = 1;
        m_moving = false;
        if (engine::Animator* a = m_animator.Get()) a->SetSpeed(0); // hold still between steps
    }
    const float y = m_beginY + (m_endY - m_beginY) * std::min(t, 1.0f);
    transform()->SetPosition({m_x, y, m_z});
    // The distance includes x and z, so a target more than m_speed off to the side is never
    // reached.
    if (m_haveTarget && engine::Vector3::Distance(transform()->position(), m_targetPos) <= m_speed)
        m_haveMoveToTarget = true;
}

} // namespace game
