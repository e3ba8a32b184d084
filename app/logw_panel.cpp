/*
 * Draws the running Logw component's log through the debug overlay, looking the component up again
 * at each draw.
 */
#include "app/logw_panel.h"

#include "engine/loop/engine.h"
#include "engine/ui/debug_overlay.h"
#include "game/net/logw.h"

#include <fmt/format.h>

namespace app {

namespace {

game::Logw* FindLogw(engine::World& world) {
    game::Logw* found = nullptr;
    world.ForEachObject([&](engine::GameObject* obj) {
        // Returning does not stop the walk, so once one is found the remaining objects are skipped
        // here and the first match stays.
        if (found || !obj->activeInHierarchy()) return;
        if (auto* logw = obj->GetComponent<game::Logw>(); logw && logw->started()) found = logw;
    });
    return found;
}

engine::ScreenBox Box(game::Logw::Rect r) {
    return {r.x, r.y, r.width, r.height};
}

} // namespace

void AddLogwPanel(engine::Engine& engine) {
    engine.Service<engine::DebugOverlay>().AddPanel("Logw", [&engine](engine::DebugGui& gui) {
        // No pointer is kept between draws, because a scene change can destroy the component.
        const game::Logw* logw = FindLogw(engine.world());
        if (!logw) return;
        const float size = static_cast<float>(game::Logw::kFontSize);
        // Clearing comes before the label reads the buffer, so the text is gone in the same draw.
        if (gui.Button("Clear Log", Box(game::Logw::kClearButton), size)) game::Logw::Clear();
        gui.Label(game::Logw::Buffer(), Box(game::Logw::LogArea()), size);
        gui.Label(fmt::format("FPS: {}", logw->m_FPS), Box(game::Logw::kFpsLabel), size);
    });
}

} // namespace app
