#pragma once
// The part of a phone's screen where a button may sit: clear of the notch at the top and of the
// rounded corners at the bottom and the sides. And the two tests of rectangles the layout tests
// make (screen pixels, origin bottom left; half a pixel of slack for rounding).

#include "engine/base/math.h"

namespace gametest {

/// Canvas units kept clear at the top (the notch) and at the bottom and sides (rounded corners).
inline constexpr float kTopMargin = 90, kBottomMargin = 50, kSideMargin = 20;

/// The safe area of a `width` x `height` screen whose canvas is scaled by `canvasScale`.
engine::Rect SafeArea(int width, int height, float canvasScale);
/// Whether `r` lies inside `area`.
bool Inside(const engine::Rect& r, const engine::Rect& area);
/// Whether `a` and `b` share some area.
bool Overlap(const engine::Rect& a, const engine::Rect& b);

} // namespace gametest
