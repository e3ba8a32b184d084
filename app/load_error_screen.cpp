/*
 * Puts a load failure on the debug overlay as a panel, either directly or through the engine's
 * hook for failed scene loads.
 */
#include "app/load_error_screen.h"

#include "engine/loop/engine.h"
#include "engine/ui/debug_overlay.h"

namespace app {

namespace {
constexpr float kMargin = 40;
constexpr float kFontSize = 36;
} // namespace

void ShowLoadError(engine::Engine& engine, const std::string& message) {
    auto& overlay = engine.Service<engine::DebugOverlay>();
    // The panel is drawn after this call returns, so it holds its own copy of the message. The
    // view size is read at each draw; a width of 1080 leaves 1000 for the text.
    overlay.AddPanel("LoadError", [&engine, message](engine::DebugGui& gui) {
        const float w = static_cast<float>(engine.backend().screenWidth());
        const float h = static_cast<float>(engine.backend().screenHeight());
        gui.Label("Pillar Climb cannot go on.\n\n" + message + "\n\nClose the window to quit.",
                  {kMargin, kMargin, w - 2 * kMargin, h - 2 * kMargin}, kFontSize);
    });
    overlay.SetVisible(true);
}

void ShowSceneLoadErrors(engine::Engine& engine) {
    engine.scenes().onSceneLoadFailed.push_back([&engine](const std::string& name, const std::string& error) {
        ShowLoadError(engine, "The scene '" + name + "' could not be loaded: " + error);
    });
}

} // namespace app
