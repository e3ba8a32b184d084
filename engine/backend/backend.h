#pragma once
// The one boundary between the engine and a platform. The headless backend is a backend like any
// other: it reads a script of presses instead of a mouse and draws nothing.

#include <string>

namespace engine {

class AudioDevice;
class Engine;
class InputState;

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Backend {
public:
    virtual ~Backend() = default;
    /// Step 1 of the frame: presses, keys, focus and window size since the last frame.
    virtual void PollInput(InputState& input) = 0;
    /// Step 8 of the frame.
    virtual void Render(Engine& engine) = 0;
    virtual AudioDevice& audio() = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual NetworkReachability reachability() const = 0;
};

} // namespace engine
