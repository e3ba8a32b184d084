#pragma once
// The backend of tests, simulations and benchmarks: a settable screen and network, a script of
// timed input events, sound that keeps time, and no drawing.

#include "engine/backend/backend.h"
#include "engine/backend/headless/headless_audio.h"
#include "engine/base/math.h"

#include <vector>

namespace engine {

struct ScriptedInput {
    enum class Kind { Down, Up, Move, Back, Focus, Reachable };
    double time = 0; ///< real seconds since the engine started; delivered in the first frame at or after it
    Kind kind = Kind::Down;
    Vector2 position{};
    bool value = true; ///< for Focus and Reachable
};

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend(int width = 1080, int height = 1920) : m_width(width), m_height(height) {}

    void PollInput(InputState& input) override;
    void Render(Engine&) override { ++m_framesRendered; }
    AudioDevice& audio() override { return m_audio; }
    HeadlessAudio& headlessAudio() { return m_audio; }
    int screenWidth() const override { return m_width; }
    int screenHeight() const override { return m_height; }
    NetworkReachability reachability() const override { return m_reachability; }

    void SetScreenSize(int width, int height) { m_width = width, m_height = height; }
    void SetReachability(NetworkReachability r) { m_reachability = r; }

    /// Adds an event to the script (kept in time order; equal times keep the order of adding).
    void Schedule(ScriptedInput event);
    /// Press and release at `time`, in the same frame.
    void ScheduleTap(double time, Vector2 position);
    size_t pendingInput() const { return m_script.size() - m_next; }
    int framesRendered() const { return m_framesRendered; }

private:
    int m_width, m_height;
    NetworkReachability m_reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    HeadlessAudio m_audio;
    std::vector<ScriptedInput> m_script;
    size_t m_next = 0;
    int m_framesRendered = 0;
};

} // namespace engine
