/*
 * Runs the monkey as a state machine around Play. Move hands the climbing to MoveComponent, while
 * Kiss, Eat and Dizzy each start a routine that waits and then plays Move again. Trigger contacts
 * pick the state by the other object's tag. Update stands apart from the states and only times the
 * climbing sound.
 */
#include "game/actors/monkey_controller.h"

#include "game/actors/move_component.h"
#include "game/actors/player_controller.h"
#include "game/actors/sound_manager.h"
#include "game/actors/tags.h"
#include "game/world/climb_manager.h"

#include "engine/base/log.h"
#include "engine/loop/time.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"

#include <cmath>

namespace game {

namespace {
const char* StateName(MonkeyState s) {
    switch (s) {
    case MonkeyState::None:
        return "None";
    case MonkeyState::Move:
        return "Move";
    case MonkeyState::Kiss:
        return "Kiss";
    case MonkeyState::Eat:
        return "Eat";
    case MonkeyState::Dizzy:
        return "Dizzy";
    }
    // Reached only by a value outside the enum.
    return "?";
}
} // namespace

// Looked up at creation: the run manager drives the monkey in the frame it is made.
void MonkeyController::Awake() {
    m_animator = GetComponentInChildren<engine::Animator>();
    m_moveComponent = GetComponent<MoveComponent>();
    m_curDt = 0;
    m_totalDt = 1;
}

void MonkeyController::SetTrigger(const char* trigger) {
    if (engine::Animator* a = m_animator.Get()) a->SetTrigger(trigger);
}

void MonkeyController::Play(MonkeyState state) {
    // This must come before m_curState is overwritten, since it decides by the state being left.
    _StopOtherState(state);
    // The mover sets the animator's speed to 0 between steps; without this reset a new animation
    // would stand still.
    if (engine::Animator* a = m_animator.Get()) a->SetSpeed(1);
    m_curState = state;
    switch (state) {
    case MonkeyState::Move:
        // MoveUp prepares the step, but the mover's Update advances it only while playing is on,
        // so both calls are needed. Further steps follow by themselves only in automatic mode.
        m_moveComponent->MoveUp();
        m_moveComponent->SetPlaying(true);
        break;
    case MonkeyState::Kiss:
        StartRoutine(_Kiss());
        break;
    case MonkeyState::Eat:
        StartRoutine(_Eat());
        break;
    case MonkeyState::Dizzy:
        StartRoutine(_Dizzy());
        break;
    case MonkeyState::None:
        break;
    }
}

void MonkeyController::_StopOtherState(MonkeyState goingToPlayState) {
    // A kiss, meal or stun that is running is not cut short: its routine calls Play(Move) itself.
    if (goingToPlayState == m_curState || m_curState == MonkeyState::Kiss || m_curState == MonkeyState::Eat ||
        m_curState == MonkeyState::Dizzy)
        return;
    // Pausing the mover keeps the monkey in place during a kiss, meal or stun; Play(Move) switches
    // it on again.
    if (m_curState == MonkeyState::Move)
        m_moveComponent->SetPlaying(false);
    else if (m_curState == MonkeyState::None)
        engine::Log::Debug("m_curState:{}", StateName(m_curState));
}

MoveComponent* MonkeyController::moveComponent() const {
    return m_moveComponent.Get();
}
// This and the two setters below go straight to the mover found in Awake, so the object must carry
// a MoveComponent.
void MonkeyController::SetTargetPos(engine::Vector3 pos) {
    m_moveComponent->SetTargetPos(pos);
}
void MonkeyController::SetIsAuto(bool isAuto) {
    m_moveComponent->SetIsAuto(isAuto);
}
void MonkeyController::SetSpeed(float speed) {
    m_moveComponent->SetSpeed(speed);
}

void MonkeyController::OnTriggerEnter2D(engine::Collider2D* other) {
    engine::GameObject* o = other->gameObject();
    if (o->CompareTag(kTagPlayer)) {
        // The flying climber passes the monkey without effect: no kiss that would hold it for 100 s.
        if (const auto* player = o->GetComponent<PlayerController>();
            player && player->GetCurState() == PlayerState::Fly)
            return;
        Play(MonkeyState::Kiss);
    } else if (o->CompareTag(kTagBanana))
        Play(MonkeyState::Eat);
    else if (o->CompareTag(kTagStone))
        Play(MonkeyState::Dizzy);
}

engine::Routine MonkeyController::_Kiss() {
    const engine::Vector3 p = transform()->position();
    const float climberY = ClimbManager::GetInstance()->GetPlayer()->transform().position().y;
    // The monkey jumps to 2 units below the climber and keeps its own x and z: with the climber at
    // height 40 it kisses from 38.
    transform()->SetPosition({p.x, climberY - 2, p.z});
    SetTrigger("Kiss");
    co_await engine::WaitSeconds{kKissTime};
    Play(MonkeyState::Move);
}

engine::Routine MonkeyController::_Eat() {
    SoundManager::Instance().PlayAudio("vo_monkey_eat");
    SetTrigger("Eat");
    co_await engine::WaitSeconds{kEatTime};
    Play(MonkeyState::Move);
}

engine::Routine MonkeyController::_Dizzy() {
    SoundManager::Instance().PlayAudio("vo_monkey_dizzy");
    SetTrigger("Dizzy");
    // The drop follows the monkey's own up axis; upright at height 20 it falls to 17. The climb
    // goes on from there, because a new step reads the current position.
    transform()->SetPosition(transform()->position() - transform()->up() * kDizzyDrop);
    co_await engine::WaitSeconds{kDizzyTime};
    Play(MonkeyState::Move);
}

void MonkeyController::Update() {
    ClimbManager* climb = ClimbManager::GetInstance();
    engine::GameObject* player = climb ? climb->GetPlayer() : nullptr;
    if (!player) return;
    const float d = std::abs(transform()->position().y - player->transform().position().y);
    // Only the height difference counts, whether the monkey is above or below: 10 is inside the
    // range, 2 is too close and 18.9 is already too far.
    if (d >= kNearFrom && d < kNearTo) {
        // The timer stands still outside the range and is not reset: after 0.6 s inside and a
        // spell away, the sound comes 0.4 s after the return.
        m_curDt += engine::Time::deltaTime();
        if (m_curDt >= m_totalDt) {
            m_curDt = 0;
            SoundManager::Instance().PlayAudio("ui_monkey_climb");
        }
    }
}

} // namespace game
