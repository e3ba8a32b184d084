#pragma once
// The climber's contact handling: the lucky box is collected, the monkey's catch and an obstacle's
// hit each cost a life; with lives left the climber is revived half a second later.

#include "engine/loop/routine.h"
#include "engine/object/component.h"

#include <memory>

namespace engine {
class FieldList;
class Template;
} // namespace engine

namespace game {

class DeadComponent final : public engine::Component {
public:
    static constexpr float kReviveDelay = 0.5f;
    static constexpr float kKnockTime = 0.5f;
    static constexpr float kEffectHeight = 3.0f;

    static void Fields(engine::FieldList& f);
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    bool IsDead() const { return m_isDead; }
    void SetIsDead(bool isDead) { m_isDead = isDead; }
    void SetPlaying(bool isPlaying) { m_isPlaying = isPlaying; }
    bool IsPlaying() const { return m_isPlaying; }
    /// The hit effect's instance, if the template gave one.
    engine::GameObject* hitEffect() const { return m_hitEffect.Get(); }

private:
    void ShowHitEffect();
    engine::Routine _Revive();

    bool m_isDead = false;
    bool m_isPlaying = false;
    std::shared_ptr<engine::Template> m_hitTemplate;
    engine::ObjRef m_hitEffect;
};

} // namespace game
