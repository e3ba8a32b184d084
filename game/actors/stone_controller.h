#pragma once
// Wires a thrown stone's AttackComponent.

#include "engine/object/component.h"

namespace game {

class AttackComponent;

class StoneController final : public engine::Component {
public:
    void Start() override;
    void SetAttackerAndTarget(engine::ObjRef attacker, engine::ObjRef target);

private:
    engine::CompRef<AttackComponent> m_attackComponent;
};

} // namespace game
