/*
 * Moves the camera and the sky with the climber's height. SetTarget keeps the target and its
 * DeadComponent; LateUpdate skips frames in which the view should rest and otherwise passes the
 * height to Follow, which the camera applies in full and the background scaled by ClimbManager's
 * percentage.
 */
#include "game/world/follow_target.h"

#include "game/actors/dead_component.h"
#include "game/world/climb_manager.h"

namespace game {

void FollowTarget::SetTarget(engine::ObjRef target) {
    m_target = target;
    engine::GameObject* t = target.Get();
    m_deadComponent = t ? t->GetComponent<DeadComponent>() : nullptr;
}

// After the climber has moved (Update, tweens), so the view never lags a frame behind it.
void FollowTarget::LateUpdate() {
    engine::GameObject* target = m_target.Get();
    if (!target) return;
    if (DeadComponent* dead = m_deadComponent.Get(); dead && dead->IsDead()) return;
    const ClimbManager* climb = ClimbManager::GetInstance();
    if (!climb) return;
    const float y = target->transform().position().y;
    // Below 0 or from the pillar's top upwards the view keeps its last position.
    if (y < 0 || y >= climb->GetCurHeight()) return;
    Follow(y);
}

void CameraFollow::Follow(float y) {
    const engine::Vector3 p = transform()->position();
    transform()->SetPosition({p.x, y, p.z});
}

void BackgroundFollow::Follow(float y) {
    const engine::Vector3 p = transform()->position();
    transform()->SetPosition({p.x, y * ClimbManager::GetInstance()->GetBackgroundMovePercent(), p.z});
}

} // namespace game
