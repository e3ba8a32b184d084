#pragma once
// The debug overlay's panel of the on-screen log: the "Clear Log" button, the log text and the
// "FPS: " readout of the Logw component that runs in the current scene (nothing without one).

namespace engine {
class Engine;
}

namespace app {

/// Adds the panel to the engine's debug overlay.
void AddLogwPanel(engine::Engine& engine);

} // namespace app
