#pragma once
// The start countdown: "3", "2", "1", "GO", one second each with a sound, then "StartGame" and the
// countdown removes itself. The game scene activates it when the scene starts.

#include "engine/loop/routine.h"
#include "engine/object/component.h"

#include <vector>

namespace engine {
class FieldList;
}

namespace game {

class TapToClimb final : public engine::Component {
public:
    static constexpr float kStepTime = 1.0f;

    static void Fields(engine::FieldList& f);
    void Start() override;

    /// The countdown routine.
    engine::Routine Show();

private:
    std::vector<engine::ObjRef> txt; // the images "3", "2", "1" and "GO", hidden at first
};

} // namespace game
