#pragma once
// The player's climber: one step up per tap, the potato flight, the short death state after a hit,
// and the victory jump onto the top of the pillar.

#include "game/actors/player_state.h"
#include "game/core/event_payload.h"

#include "engine/loop/routine.h"
#include "engine/object/component.h"

namespace engine {
class Animator;
}

namespace game {

class MoveComponent;
class DeadComponent;

class PlayerController final : public engine::Component {
public:
    static constexpr float kFlightTime = 2.0f;
    static constexpr float kVictoryTime = 0.7f;

    void Start() override;
    void OnDestroy() override;

    /// Switches to `state`, leaving the current one first.
    void Play(PlayerState state);
    PlayerState GetCurState() const { return m_curState; }

private:
    void _ScreenTouchBeginCallback(const PayloadPtr& obj);
    void _ScreenTouchMoveCallback(const PayloadPtr&) {}
    void _ScreenTouchEndCallback(const PayloadPtr&) {}
    void _StopOtherState(PlayerState goingToPlayState);
    engine::Routine _Fly();
    engine::Routine _Dead();
    engine::Routine _Victory();
    void SetAnimatorSpeed(float speed);

    engine::CompRef<engine::Animator> m_animator;
    engine::CompRef<MoveComponent> m_moveComponent;
    engine::CompRef<DeadComponent> m_deadComponent;
    PlayerState m_curState = PlayerState::None;
    engine::ObjRef m_goShit; // the potato shown while flying
    bool m_registered = false;
};

} // namespace game
