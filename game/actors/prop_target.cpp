#include "game/actors/prop_target.h"

#include "game/actors/monkey_controller.h"

#include <cmath>

namespace game {

void PropTarget::Update() {
    engine::GameObject* target = m_target.Get();
    if (!target) return;
    if (std::abs(transform()->position().y - target->transform().position().y) > kReach) return;
    if (auto* monkey = target->GetComponent<MonkeyController>()) monkey->Play(m_effect);
    engine::GameObject::Destroy(gameObject());
    m_target = {}; // acts once, even though the object lives to the end of the frame
}

} // namespace game
