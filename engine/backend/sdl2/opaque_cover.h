#pragma once
// What later opaque drawing paints over: a frame is planned back to front, and whatever lies wholly
// under an opaque copy drawn after it (or rows of the background that opaque copies fill from edge
// to edge) is left out, so that no pixel is written twice for nothing.
//
// Rectangles are in screen pixels. SDL places a float rectangle on whole pixels either by cutting
// its corner and size to integers (software renderer) or by pixel centres (GPU renderers); the
// pixels `SurelyPainted` names are painted under both rules, the ones `MayTouch` names include
// every pixel either may touch (and one more on each side, for filtering).

#include <SDL.h>

#include <vector>

namespace engine {

struct PixelSpan {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; ///< x0, y0 included; x1, y1 excluded
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool Contains(const PixelSpan& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
};

/// The pixels a copy to `dst`, turned by `degrees` about its centre, may write.
PixelSpan MayTouch(const SDL_FRect& dst, double degrees);
/// The pixels an unturned copy to `dst` writes whatever the renderer.
PixelSpan SurelyPainted(const SDL_FRect& dst);

class OpaqueCover {
public:
    /// A view of `width` x `height` pixels with nothing drawn over it yet.
    void Reset(int width, int height);
    /// True when a later opaque copy paints every pixel of `touched`.
    bool Hides(const PixelSpan& touched) const;
    /// An opaque copy painting `painted`, drawn after everything asked about from now on.
    void Add(const PixelSpan& painted);
    /// The rows of the view that no opaque copy paints from the left edge to the right, as
    /// rectangles of full width (what the background fill must still paint).
    const std::vector<SDL_Rect>& UncoveredRows();

private:
    PixelSpan InView(const PixelSpan& s) const;

    int m_width = 0, m_height = 0;
    std::vector<PixelSpan> m_covers; // large enough to hide something
    std::vector<std::pair<int, int>> m_fullRows;
    std::vector<SDL_Rect> m_uncovered;
};

} // namespace engine
