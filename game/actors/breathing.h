#pragma once
// A little life for an actor's picture between its steps: the body breathes (a slow, slight stretch
// of its height against its width) while the animator holds its frame. It sits on the child that
// carries the picture, never on the actor itself, so the actor's colliders do not change.

#include "engine/object/component.h"

namespace engine {
class FieldList;
}

namespace game {

class Breathing final : public engine::Component {
public:
    static void Fields(engine::FieldList& f);
    void LateUpdate() override;

private:
    float m_period = 2.4f;  ///< seconds a breath
    float m_depth = 0.025f; ///< how far the height stretches, as a fraction of it
    float m_phase = 0;      ///< where in a breath the actor starts, 0 to 1
    float m_time = 0;       ///< game seconds breathed so far: a paused game holds its breath
};

} // namespace game
