/*
 * Plain rectangle arithmetic in screen pixels, with the margins scaled from canvas units.
 */
#include "tests/game/support/screen_area.h"

namespace gametest {

// At 1080 x 1920 and scale 2 this gives x 40, y 100, width 1000 and height 1640.
engine::Rect SafeArea(int width, int height, float canvasScale) {
    return {kSideMargin * canvasScale, kBottomMargin * canvasScale,
            static_cast<float>(width) - 2 * kSideMargin * canvasScale,
            static_cast<float>(height) - (kTopMargin + kBottomMargin) * canvasScale};
}

bool Inside(const engine::Rect& r, const engine::Rect& area) {
    return r.x >= area.x - 0.5f && r.y >= area.y - 0.5f && r.x + r.width <= area.x + area.width + 0.5f &&
           r.y + r.height <= area.y + area.height + 0.5f;
}

// The comparisons are strict, so rectangles that only touch do not overlap.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace gametest
