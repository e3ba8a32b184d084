#pragma once
// The two followers of the climber: the camera (CameraFollow) and the sky's parent
// (BackgroundFollow). Both stand still while the climber is below y = 0, at or above the top of
// the pillar, or knocked away after a hit.

#include "engine/object/component.h"

namespace game {

class DeadComponent;

class FollowTarget : public engine::Component {
public:
    void SetTarget(engine::ObjRef target);
    engine::GameObject* GetTarget() const { return m_target.Get(); }
    void LateUpdate() override;

protected:
    /// Moves this object for a target at world height `y`.
    virtual void Follow(float y) = 0;

private:
    engine::ObjRef m_target;
    engine::CompRef<DeadComponent> m_deadComponent;
};

/// On the main camera: centres the view on the climber's height.
class CameraFollow final : public FollowTarget {
protected:
    void Follow(float y) override;
};

/// On the sky's parent: follows at the sky's fraction of the climb, so the sky slides past slower.
class BackgroundFollow final : public FollowTarget {
protected:
    void Follow(float y) override;
};

} // namespace game
