#pragma once
// The monkey that chases the climber: it climbs by itself with its step mover, kisses the climber
// it touches (a life lost), stops to eat a dropped banana, is stunned by a dropped stone, and
// chatters once a second while it is near the climber.

#include "game/actors/player_state.h"

#include "engine/base/math.h"
#include "engine/loop/routine.h"
#include "engine/object/component.h"

namespace engine {
class Animator;
}

namespace game {

class MoveComponent;

class MonkeyController final : public engine::Component {
public:
    static constexpr float kKissTime = 100.0f;
    static constexpr float kEatTime = 4.0f;
    static constexpr float kDizzyTime = 4.0f;
    static constexpr float kDizzyDrop = 3.0f;
    static constexpr float kNearFrom = 3.15f; // one metre
    static constexpr float kNearTo = 18.9f;   // six metres

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    void Play(MonkeyState state);
    MonkeyState GetCurState() const { return m_curState; }
    void SetTargetPos(engine::Vector3 pos);
    void SetIsAuto(bool isAuto);
    void SetSpeed(float speed);
    MoveComponent* moveComponent() const;

private:
    void _StopOtherState(MonkeyState goingToPlayState);
    engine::Routine _Kiss();
    engine::Routine _Eat();
    engine::Routine _Dizzy();
    void SetTrigger(const char* trigger);

    engine::CompRef<engine::Animator> m_animator;
    engine::CompRef<MoveComponent> m_moveComponent;
    MonkeyState m_curState = MonkeyState::None;
    float m_curDt = 0;
    float m_totalDt = 1;
};

} // namespace game
