/*
 * Accelerates its object downwards each frame, adding gravity to speed before the move uses it.
 */
#include "game/actors/prop_move_component.h"

#include "engine/loop/time.h"

namespace game {

void PropMoveComponent::Update() {
    const float dt = engine::Time::deltaTime();
    speed += kGravity * dt;
    transform()->Translate({0, -speed * dt, 0});
}

} // namespace game
