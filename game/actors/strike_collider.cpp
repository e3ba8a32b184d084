/*
 * Switches the collider on or off by comparing the animator's current state with m_liveState.
 * Awake looks both components up, and Sync then repeats the comparison.
 */
#include "game/actors/strike_collider.h"

#include "engine/base/error.h"
#include "engine/object/component_registry.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"

namespace game {

void StrikeCollider::Fields(engine::FieldList& f) {
    f.Add("m_liveState", &StrikeCollider::m_liveState);
}

void StrikeCollider::Awake() {
    m_animator = GetComponentInChildren<engine::Animator>(true);
    m_collider = GetComponent<engine::Collider2D>();
    // A collider is required, whereas a missing animator is accepted and keeps the collider off.
    if (!m_collider)
        throw engine::EngineError("StrikeCollider on \"" + gameObject()->name() + "\" has no collider");
}

void StrikeCollider::Sync() {
    engine::Collider2D* collider = m_collider.Get();
    if (!collider) return;
    const engine::Animator* animator = m_animator.Get();
    const bool live = animator && animator->currentState() == m_liveState;
    // Touches the collider only when its state really changes.
    if (collider->enabled() != live) collider->SetEnabled(live);
}

} // namespace game
