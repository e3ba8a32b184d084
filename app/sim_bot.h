#pragma once
// A bot that plays like a careful player: it taps up to five times a second, waits below a branch
// that is out (or would come out while the climber is in its way), keeps out of the bird's path,
// drops a banana or a stone when the monkey comes close, and flies past a dense stretch of branches
// with the potato. It sees what a player sees: which branches are out, since when, and where the
// bird and the monkey are; what it knows of a branch's rhythm comes from the level table.

#include "engine/base/math.h"
#include "engine/object/handle.h"

#include <vector>

namespace engine {
class HeadlessApp;
}

namespace app {

class SimBot {
public:
    static constexpr double kTapInterval = 0.2; // five taps a second

    /// Before each frame: decides whether to tap (or use a prop) in the next one.
    void Act(engine::HeadlessApp& app);

private:
    struct Branch {
        engine::ObjRef object;
        float low = 0, high = 0; ///< climber heights at which it is in the branch's way
        float pause = 0, strikeTime = 0;
        double hitFrom = 0, hitTo = 2; ///< seconds into each strike during which it can hit
        bool shown = false;
        double since = 0; ///< when it was last shown or hidden
        bool safeUntilKnown = false;
    };
    void Learn(double now);
    bool Blocked(double now, float y, float step, bool mindTheBird) const;
    bool InTheWayOfAStrike(double now, float y) const;
    bool InABranchsWay(float y) const;
    bool BranchOut(const Branch& b, double from, double to) const;
    void UseProps(float y);
    void WatchBird(double now, engine::Vector3 bird, float maxX);
    bool BirdInTheWay(double now, float climberX, float y) const;

    engine::ObjRef m_world; // the climbing world of the game scene learnt from
    bool m_started = false;
    double m_sceneStart = 0;
    double m_lastTap = -1;
    double m_interval = kTapInterval;
    float m_climberLow = 0.2f, m_climberHigh = 1.8f; // the climber's collider above its origin
    float m_climberX = 0;
    std::vector<Branch> m_branches;
    engine::Vector3 m_lastBird{};
    bool m_birdSeen = false;
    bool m_birdFlying = false;
    double m_birdStart = 0;
    float m_birdFromX = 0, m_birdFromY = 0, m_birdSpan = 27;
    float m_birdRadius = 0.45f; // the bird's collider
};

} // namespace app
