#pragma once
// Free fall from rest: 9.8 units per second squared from the moment the component is enabled.

#include "engine/object/component.h"

namespace game {

class PropMoveComponent final : public engine::Component {
public:
    static constexpr float kGravity = 9.8f;

    void OnEnable() override { speed = 0; }
    void Update() override;

    float speed = 0; ///< units per second, downwards
};

} // namespace game
