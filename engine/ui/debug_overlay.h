#pragma once
// The immediate-mode debug overlay: panels registered by the game draw buttons and labels through
// a DebugGui each frame while the overlay is shown (F1 on the desktop). Hidden, it costs nothing.
// The desktop backend draws the panels with Dear ImGui; tests draw them into a recording gui.
//
//     auto& overlay = engine::Engine::Current().Service<engine::DebugOverlay>();
//     m_panel = overlay.AddPanel("Logw", [](engine::DebugGui& gui) {
//         if (gui.Button("Clear Log", {0, 0, 200, 100}, 40)) Logw::Clear();
//         gui.Label(Logw::Buffer(), {0, 100, w, h}, 40);
//     });

#include "engine/ui/debug_gui.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Engine;

class DebugOverlay {
public:
    using Panel = std::function<void(DebugGui&)>;

    explicit DebugOverlay(Engine& engine);

    /// Adds a panel drawn after the earlier ones; the id removes it.
    int AddPanel(std::string name, Panel draw);
    void RemovePanel(int id);
    size_t panelCount() const { return m_panels.size(); }

    bool visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    void Toggle() { m_visible = !m_visible; }

    /// Draws every panel (a panel that throws is logged and skipped this frame). The backend calls
    /// it once a frame while the overlay is visible.
    void Draw(DebugGui& gui);
    /// The buttons drawn by the last Draw: a press there belongs to the overlay, not the game.
    const std::vector<ScreenBox>& buttonBoxes() const { return m_buttons; }
    /// Whether the overlay is shown and has a button at this point (pixels from the top left).
    bool TakesPointerAt(float x, float y) const;

private:
    class BoxRecorder;
    struct Entry {
        int id;
        std::string name;
        Panel draw;
    };
    std::vector<Entry> m_panels;
    std::vector<ScreenBox> m_buttons;
    int m_lastId = 0;
    bool m_visible = false;
};

} // namespace engine
