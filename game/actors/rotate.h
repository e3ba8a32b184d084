#pragma once
// Spins its object about the depth axis at 60 degrees a second.

#include "engine/loop/time.h"
#include "engine/object/component.h"

namespace game {

class Rotate final : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 60.0f;
    void Update() override {
        transform()->SetLocalRotation(transform()->localRotation() + kDegreesPerSecond * engine::Time::deltaTime());
    }
};

} // namespace game
