/*
 * Keeps a list of panel callbacks, draws them in the order they were added and remembers where
 * their buttons were. Draw wraps the given gui in a recorder that fills the box list; the pointer
 * test reads that list later, so it answers for the last drawn frame.
 */
#include "engine/ui/debug_overlay.h"

#include "engine/base/log.h"

#include <algorithm>
#include <exception>

namespace engine {

// Passes the calls on and notes where the buttons are.
class DebugOverlay::BoxRecorder final : public DebugGui {
public:
    BoxRecorder(DebugGui& inner, std::vector<ScreenBox>& boxes) : m_inner(inner), m_boxes(boxes) {}
    bool Button(std::string_view label, ScreenBox box, float fontSize) override {
        m_boxes.push_back(box);
        return m_inner.Button(label, box, fontSize);
    }
    void Label(std::string_view text, ScreenBox box, float fontSize) override {
        m_inner.Label(text, box, fontSize);
    }

private:
    DebugGui& m_inner;
    std::vector<ScreenBox>& m_boxes;
};

DebugOverlay::DebugOverlay(Engine&) {}

int DebugOverlay::AddPanel(std::string name, Panel draw) {
    // Ids count up from 1 and are not reused, so an old id does not remove a later panel.
    m_panels.push_back({++m_lastId, std::move(name), std::move(draw)});
    return m_lastId;
}

void DebugOverlay::RemovePanel(int id) {
    std::erase_if(m_panels, [id](const Entry& e) { return e.id == id; });
}

void DebugOverlay::Draw(DebugGui& gui) {
    m_buttons.clear();
    BoxRecorder recorder(gui, m_buttons);
    // The loop walks the copy, so a panel added or removed by another one takes effect from the
    // next Draw.
    const std::vector<Entry> panels = m_panels; // a panel may remove itself while drawing
    for (const Entry& p : panels) {
        try {
            p.draw(recorder);
        } catch (const std::exception& e) {
            Log::Error("debug panel '{}' failed: {}", p.name, e.what());
        }
    }
}

bool DebugOverlay::TakesPointerAt(float x, float y) const {
    // The boxes of the last Draw stay in the list after hiding, so visibility is tested first.
    if (!m_visible) return false;
    return std::any_of(m_buttons.begin(), m_buttons.end(),
                       [&](const ScreenBox& b) { return b.Contains(x, y); });
}

} // namespace engine
