/*
 * Lowers its object in steps of m_speed, each spread over kStepTime. FallDown fixes the start and
 * end heights and Update interpolates between them, starting the next step itself in automatic
 * mode. Start must run first, as it stores the x and z that every move writes back.
 */
#include "game/actors/falldown_component.h"

#include "engine/loop/time.h"
#include "engine/object/component_registry.h"
#include "engine/render/animator.h"

#include <algorithm>

namespace game {

void FalldownComponent::Fields(engine::FieldList& f) {
    f.Add("m_speed", &FalldownComponent::m_speed).Add("m_isAuto", &FalldownComponent::m_isAuto);
}

void FalldownComponent::Start() {
    m_animator = GetComponentInChildren<engine::Animator>();
    const engine::Vector3 p = transform()->position();
    m_x = p.x;
    m_z = p.z;
}

void FalldownComponent::FallDown() {
    if (engine::Animator* a = m_animator.Get()) {
        a->SetSpeed(1);
        a->SetBool("Climb", true);
    }
    m_moving = true;
    m_costTime = 0;
    m_beginY = transform()->position().y;
    m_endY = m_beginY - m_speed;
}

void FalldownComponent::Update() {
    if (!m_moving) {
        if (!m_isAuto) return;
        FallDown();
    }
    m_costTime += engine::Time::deltaTime();
    float t = m_costTime / kStepTime;
    // Summed frame times can end a hair under the step time, so 0.9999 of it counts as done and t
    // is set to 1 to land exactly on m_endY.
    if (t >= 1 - 1e-4f) {
        t = 1;
        m_moving = false;
        if (engine::Animator* a = m_animator.Get()) a->SetSpeed(0);
    }
    transform()->SetPosition({m_x, m_beginY + (m_endY - m_beginY) * std::min(t, 1.0f), m_z});
}

} // namespace game
