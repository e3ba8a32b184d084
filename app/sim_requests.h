#pragma once
// The headless runner's frames do not outrun the network. A run steps its frames as fast as the
// machine allows, so a reply that takes a millisecond would land a varying number of frames after
// its request. Before each frame the runner therefore lets the transfers in flight finish (for at
// most `bound` of real time): every reply comes in the frame after its request, and a run against
// a server gives the same trace every time.

#include <chrono>

namespace engine {
class Engine;
}

namespace app {

inline constexpr std::chrono::milliseconds kRequestWait{5000};

/// Waits until `engine` has no web transfer in flight, or `bound` has passed.
void AwaitRequests(engine::Engine& engine, std::chrono::milliseconds bound = kRequestWait);

} // namespace app
