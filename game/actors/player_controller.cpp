/*
 * Drives the climber's states from touch events and from Play calls by other components. Play
 * leaves the old state, then starts either a single step or the routine of the new state.
 * MoveComponent does the climbing, and DeadComponent is told when to ignore contacts. The
 * observers that Start adds to the Dispatcher are taken off again in OnDestroy.
 */
#include "game/actors/player_controller.h"

#include "game/actors/dead_component.h"
#include "game/actors/move_component.h"
#include "game/actors/sound_manager.h"
#include "game/core/dispatcher.h"
#include "game/world/climb_manager.h"
#include "game/world/game_manager.h"

#include "engine/loop/time.h"
#include "engine/render/animator.h"
#include "engine/tween/tween.h"

namespace game {

namespace {
// OnDestroy removes observers by this list, so it must hold the same names that Start registers.
constexpr const char* kTouchEvents[] = {"TouchBegin", "TouchMove", "TouchEnd"};
}

void PlayerController::Start() {
    m_curState = PlayerState::None;
    // The child is optional; each later use checks the reference first.
    if (engine::Transform* shit = transform()->Find("ShitGameObject")) m_goShit = shit->gameObject();
    Dispatcher& bus = Dispatcher::Instance();
    // The callbacks capture this, so they must not outlive the component.
    bus.AddObserver(gameObject(), "TouchBegin", [this](const PayloadPtr& p) { _ScreenTouchBeginCallback(p); });
    bus.AddObserver(gameObject(), "TouchMove", [this](const PayloadPtr& p) { _ScreenTouchMoveCallback(p); });
    bus.AddObserver(gameObject(), "TouchEnd", [this](const PayloadPtr& p) { _ScreenTouchEndCallback(p); });
    m_registered = true;
    m_animator = GetComponentInChildren<engine::Animator>();
    m_moveComponent = GetComponent<MoveComponent>();
    m_deadComponent = GetComponent<DeadComponent>();
}

void PlayerController::OnDestroy() {
    // A component destroyed before its Start has nothing to remove, and the Dispatcher may already
    // be gone when the program ends.
    if (!m_registered || !Dispatcher::HasInstance()) return;
    for (const char* name : kTouchEvents) Dispatcher::Instance().RemoveObserver(gameObject(), name);
}

void PlayerController::_ScreenTouchBeginCallback(const PayloadPtr&) {
    if (m_curState == PlayerState::Victory) return;
    SoundManager::Instance().PlayAudio("ui_player_climb");
    Play(PlayerState::Move); // also ends a flight at once
}

void PlayerController::SetAnimatorSpeed(float speed) {
    if (engine::Animator* a = m_animator.Get()) a->SetSpeed(speed);
}

void PlayerController::Play(PlayerState state) {
    _StopOtherState(state);
    SetAnimatorSpeed(1);
    m_curState = state;
    switch (state) {
    case PlayerState::Move:
        m_moveComponent->MoveUp();
        m_moveComponent->SetPlaying(true);
        break;
    case PlayerState::Fly: StartRoutine(_Fly()); break;
    case PlayerState::Dead: StartRoutine(_Dead()); break;
    case PlayerState::Victory: StartRoutine(_Victory()); break;
    case PlayerState::None:
    case PlayerState::Idle: break;
    }
}

void PlayerController::_StopOtherState(PlayerState goingToPlayState) {
    if (goingToPlayState == m_curState) return;
    switch (m_curState) {
    // Leaving Dead, for example through a touch, opens the climber to contacts again.
    case PlayerState::Dead: m_deadComponent->SetPlaying(false); break;
    case PlayerState::Fly:
        if (engine::GameObject* shit = m_goShit.Get()) shit->SetActive(false);
        // StopFly also ends automatic mode; otherwise a tap that cuts a flight short would start
        // an endless climb instead of one step.
        m_moveComponent->StopFly();
        m_moveComponent->SetPlaying(false);
        break;
    // A mover left running would overwrite the position that the victory tween sets.
    case PlayerState::Move: m_moveComponent->SetPlaying(false); break;
    case PlayerState::None:
    case PlayerState::Idle:
    case PlayerState::Victory: break;
    }
}

engine::Routine PlayerController::_Fly() {
    if (engine::GameObject* shit = m_goShit.Get()) shit->SetActive(true);
    m_moveComponent->FlyUp();
    m_moveComponent->SetPlaying(true);
    co_await engine::WaitSeconds{kFlightTime};
    // A touch may have ended the flight during the wait, and then the state must not be changed
    // again.
    if (m_curState == PlayerState::Fly) {
        m_moveComponent->StopFly();
        // The state is still Fly during this short wait, so the climber stays immune to obstacles
        // and the monkey until Play(Move).
        co_await engine::WaitSeconds{0.03f};
        SetAnimatorSpeed(1);
        Play(PlayerState::Move);
    }
    GameManager::Instance().stopUpTime = engine::Time::time();
}

engine::Routine PlayerController::_Dead() {
    // The end of the wait below does not clear the flag; _StopOtherState does when another state
    // is played.
    m_deadComponent->SetPlaying(true); // further hits are ignored while dead
    co_await engine::WaitSeconds{0.6f};
}

engine::Routine PlayerController::_Victory() {
    SoundManager::Instance().PlayAudio("ui_flip");
    SetAnimatorSpeed(1);
    if (engine::Animator* a = m_animator.Get()) a->SetTrigger("Flip");
    const float h = ClimbManager::GetInstance()->GetCurHeight();
    // The target lies 4 units below the current climb height: at 100 the climber lands at (3.2,
    // 96, 0).
    engine::tweens::DOMove(*transform(), {3.2f, h - 4, 0}, kVictoryTime);
    // The wait lasts as long as the tween, so the standing sound and the "Victory" animation start
    // on landing.
    co_await engine::WaitSeconds{kVictoryTime};
    SoundManager::Instance().PlayAudio("ui_stand");
    SetAnimatorSpeed(1);
    if (engine::Animator* a = m_animator.Get()) a->SetTrigger("Victory");
}

} // namespace game
