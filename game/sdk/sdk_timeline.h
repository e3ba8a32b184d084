#pragma once
// Later work of the SDK stand-ins, on the main thread: the desktop crash-reporting check answers
// in the next frame, the stand-in SDK's answers after a delay of real time (so that they also
// arrive while the time scale is 0, as a real SDK's do). An engine service; it runs just before
// the frame delivers its platform messages, so that an answer posted here arrives in the same
// frame.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

class SdkTimeline {
public:
    explicit SdkTimeline(engine::Engine& engine);

    /// The running engine's timeline.
    static SdkTimeline& Current();

    /// Runs `fn` in the first frame whose real time (unscaled, since the engine started) has
    /// reached `when`; work due at the same moment runs in the order it was asked for.
    void AtRealTime(double when, std::function<void()> fn);
    /// Runs `fn` in the next frame.
    void NextFrame(std::function<void()> fn);
    /// Real time now.
    double now() const;

private:
    struct Entry {
        double when;
        int64_t notBeforeFrame;
        uint64_t order;
        std::function<void()> fn;
    };
    void Run();

    engine::Engine& m_engine;
    std::vector<Entry> m_entries;
    uint64_t m_nextOrder = 0;
};

} // namespace game
