/*
 * Looks up the stone's AttackComponent in Start and hands attacker and target to it; before Start
 * the call does nothing.
 */
#include "game/actors/stone_controller.h"

#include "game/actors/prop_target.h"

namespace game {

void StoneController::Start() { m_attackComponent = GetComponent<AttackComponent>(); }

void StoneController::SetAttackerAndTarget(engine::ObjRef attacker, engine::ObjRef target) {
    if (AttackComponent* a = m_attackComponent.Get()) {
        a->SetAttacker(attacker);
        a->SetTarget(target);
    }
}

} // namespace game
