#pragma once
// The owner of the climbing world of the game scene. The climbing world fills this in; for now it
// only takes the prop calls of GameManager.

#include "engine/object/component.h"

namespace game {

class ClimbManager final : public engine::Component {
public:
    /// The game scene's climbing world, or nullptr outside the game scene.
    static ClimbManager* GetInstance() { return s_instance; }

    void UseStone() {}
    void UseBanana() {}
    void UseFly() {}

    void Awake() override { s_instance = this; }
    // A destroyed component must not be reached through the static.
    void OnDestroy() override {
        if (s_instance == this) s_instance = nullptr;
    }

private:
    static inline ClimbManager* s_instance = nullptr;
};

} // namespace game
