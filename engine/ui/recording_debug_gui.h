#pragma once
// A DebugGui for headless runs and tests.

#include "engine/ui/debug_gui.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A DebugGui that draws nothing and remembers what it was asked to draw; a button whose label was
/// pressed with Press() reports one press.
class RecordingDebugGui final : public DebugGui {
public:
    struct Item {
        bool button;
        std::string text;
        ScreenBox box;
        float fontSize;
    };
    bool Button(std::string_view label, ScreenBox box, float fontSize) override;
    void Label(std::string_view text, ScreenBox box, float fontSize) override;
    void Press(std::string label) { m_presses.push_back(std::move(label)); }
    const std::vector<Item>& items() const { return m_items; }
    void Clear() { m_items.clear(); }

private:
    std::vector<Item> m_items;
    std::vector<std::string> m_presses;
};

} // namespace engine
