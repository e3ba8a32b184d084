#pragma once
// The desktop game's answer to files it cannot load: the message, in the window, over whatever the
// scene left (nothing, when it never loaded), until the window is closed. (The log has it too.)

#include <string>

namespace engine {
class Engine;
}

namespace app {

/// Shows `message` in the window.
void ShowLoadError(engine::Engine& engine, const std::string& message);
/// From now on, a scene that cannot be loaded is shown so.
void ShowSceneLoadErrors(engine::Engine& engine);

} // namespace app
