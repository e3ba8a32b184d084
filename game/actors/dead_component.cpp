/*
 * Sorts trigger contacts by the other object's tag and reports them to ClimbManager, whose
 * TryPlayerDie says whether the run is lost. If it is not, a delayed routine asks for the run to
 * continue. Two flags link this to the other actor components: PlayerController sets m_isPlaying
 * in its Dead state to have contacts ignored, and m_isDead, raised here on a hit, makes
 * MoveComponent stop its steps.
 */
#include "game/actors/dead_component.h"

#include "game/actors/player_controller.h"
#include "game/actors/sound_manager.h"
#include "game/actors/tags.h"
#include "game/world/branch_manager.h"
#include "game/world/climb_manager.h"

#include "engine/base/log.h"
#include "engine/object/component_registry.h"
#include "engine/object/template.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"

namespace game {

void DeadComponent::Fields(engine::FieldList& f) {
    f.Add("m_hitTemplate", &DeadComponent::m_hitTemplate);
}

void DeadComponent::Start() {
    m_isDead = false;
    m_isPlaying = false;
    // The template is optional: without one m_hitEffect stays empty and ShowHitEffect does
    // nothing.
    if (!m_hitTemplate) return;
    const engine::Vector3 at = transform()->position() + engine::Vector3{0, kEffectHeight, 0};
    engine::GameObject* effect =
        engine::GameObject::Instantiate(*m_hitTemplate, at, 0, transform()->parent());
    // One instance is made up front and kept switched off, then moved and replayed at each hit. It
    // shares the climber's parent rather than hanging under the climber, so the knock-back does
    // not drag it along.
    effect->SetActive(false);
    m_hitEffect = effect;
}

void DeadComponent::ShowHitEffect() {
    engine::GameObject* effect = m_hitEffect.Get();
    if (!effect) return;
    effect->transform().SetPosition(transform()->position() + engine::Vector3{0, kEffectHeight, 0});
    effect->SetActive(true);
    for (engine::ParticleSystem* ps : effect->GetComponentsInChildren<engine::ParticleSystem>()) ps->Play();
}

void DeadComponent::OnTriggerEnter2D(engine::Collider2D* other) {
    if (m_isPlaying) return;
    engine::GameObject* otherObj = other->gameObject();
    ClimbManager* climb = ClimbManager::GetInstance();

    // This comes before the flight and run-over checks, so a flying climber still collects boxes.
    if (otherObj->CompareTag(kTagLuckBox)) {
        SoundManager::Instance().PlayAudio("item_luckybox");
        climb->CollideLuckBox();
        engine::GameObject::Destroy(otherObj);
        return;
    }
    if (gameObject()->CompareTag(kTagPlayer)) {
        if (auto* player = GetComponent<PlayerController>();
            player && player->GetCurState() == PlayerState::Fly)
            return; // the flying climber cannot be hurt
    }
    // Once the run has been won or lost, nothing hurts the climber until a continue resumes it.
    if (climb->IsRunOver()) return;

    m_isDead = true;
    engine::Log::Debug("hit by {}", otherObj->name());

    if (otherObj->CompareTag(kTagMonkey)) {
        SoundManager::Instance().PlayAudio("vo_player_death");
        if (auto* monkeyAnimator = otherObj->GetComponentInChildren<engine::Animator>())
            monkeyAnimator->SetTrigger("Kiss");
        climb->SetPlayerDiePos(transform()->position());
        // A true result means the run is lost, so the revival starts only on false.
        if (!climb->TryPlayerDie(ClimbManager::kDieByMonkey)) StartRoutine(_Revive());
        return;
    }

    ShowHitEffect();
    SoundManager::Instance().PlayAudio("ui_hit");
    climb->SetPlayerDiePos(transform()->position());
    // The knock goes up and to the left: from (0, 10) the climber ends at (-8, 18).
    engine::tweens::DOMove(*transform(), transform()->position() + engine::Vector3{-8, 8, 0}, kKnockTime);
    if (gameObject()->CompareTag(kTagPlayer))
        if (auto* player = GetComponent<PlayerController>()) player->Play(PlayerState::Dead);
    const bool lost = climb->TryPlayerDie(ClimbManager::kDieByObstacle);
    engine::GameObject::Destroy(otherObj);
    if (BranchManager* branches = BranchManager::GetInstance())
        branches->RemoveBranchs(transform()->position());
    if (!lost) StartRoutine(_Revive());
}

engine::Routine DeadComponent::_Revive() {
    // The delay equals kKnockTime, so after an obstacle hit the run resumes about when the
    // knock-back ends.
    co_await engine::WaitSeconds{kReviveDelay};
    // Another hit may have taken the last life meanwhile: a run that is over is not revived.
    ClimbManager* climb = ClimbManager::GetInstance();
    if (!climb || climb->IsRunOver()) co_return;
    climb->ContinueGame();
}

} // namespace game
