#include "game/actors/breathing.h"

#include "engine/loop/time.h"
#include "engine/object/component_registry.h"

#include <cmath>
#include <numbers>

namespace game {

void Breathing::Fields(engine::FieldList& f) {
    f.Add("m_period", &Breathing::m_period)
        .Add("m_depth", &Breathing::m_depth)
        .Add("m_phase", &Breathing::m_phase);
}

void Breathing::LateUpdate() {
    m_time += engine::Time::deltaTime();
    const float breath =
        m_period > 0 ? m_depth * std::sin(2 * std::numbers::pi_v<float> * (m_time / m_period + m_phase)) : 0;
    // A chest that fills grows a little taller and a little narrower.
    transform()->SetLocalScale({1 - breath * 0.4f, 1 + breath, 1});
}

} // namespace game
