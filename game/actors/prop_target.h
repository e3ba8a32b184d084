#pragma once
// A dropped prop that acts on the monkey once it has fallen to the monkey's height: the banana
// (DizzyComponent) makes it eat, the stone (AttackComponent) stuns it. Either prop then goes.

#include "game/actors/player_state.h"

#include "engine/object/component.h"

namespace game {

class PropTarget : public engine::Component {
public:
    static constexpr float kReach = 2.0f;

    void SetAttacker(engine::ObjRef attacker) { m_attacker = attacker; }
    void SetTarget(engine::ObjRef target) { m_target = target; }
    engine::GameObject* target() const { return m_target.Get(); }
    void Update() override;

protected:
    explicit PropTarget(MonkeyState effect) : m_effect(effect) {}

private:
    MonkeyState m_effect;
    engine::ObjRef m_attacker; // kept, not read
    engine::ObjRef m_target;
};

/// On the banana: the monkey stops to eat.
class DizzyComponent final : public PropTarget {
public:
    DizzyComponent() : PropTarget(MonkeyState::Eat) {}
};

/// On the stone: the monkey is stunned.
class AttackComponent final : public PropTarget {
public:
    AttackComponent() : PropTarget(MonkeyState::Dizzy) {}
};

} // namespace game
