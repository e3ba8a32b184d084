#pragma once
// What a debug-overlay panel can draw (see DebugOverlay). Boxes are screen pixels from the
// top-left corner, as immediate-mode debug tools count them.

#include <string_view>

namespace engine {

/// A box on the screen in pixels from the top-left corner.
struct ScreenBox {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

/// What a panel can draw.
class DebugGui {
public:
    virtual ~DebugGui() = default;
    /// A push button; true in the frame it was pressed.
    virtual bool Button(std::string_view label, ScreenBox box, float fontSize) = 0;
    /// Text in a box, wrapped at its width and cut at its bottom.
    virtual void Label(std::string_view text, ScreenBox box, float fontSize) = 0;
};

} // namespace engine
