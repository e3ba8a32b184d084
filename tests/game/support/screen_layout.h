#pragma once
// What the layout tests check on a phone's screen: texts stay on it, and each widget a player must
// press lies in the safe area (clear of the notch at the top and of the rounded corners at the
// bottom and the sides), is the topmost widget at its centre and overlaps no other. Rectangles are
// screen pixels, origin bottom left, with half a pixel of slack for rounding.
//
//     const auto pressed = gametest::CheckScreenLayout(1080, 2400, [](engine::GameObject& obj) {
//         return obj.GetComponent<engine::Button>() != nullptr;
//     });

#include "engine/base/math.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace gametest {

/// Canvas units kept clear at the top (the notch) and at the bottom and sides (rounded corners).
inline constexpr float kTopMargin = 90, kBottomMargin = 50, kSideMargin = 20;

/// The safe area of a `width` x `height` screen whose canvas is scaled by `canvasScale`.
engine::Rect SafeArea(int width, int height, float canvasScale);
/// Whether `r` lies inside `area`.
bool Inside(const engine::Rect& r, const engine::Rect& area);
/// Whether `a` and `b` share some area.
bool Overlap(const engine::Rect& a, const engine::Rect& b);

/// Checks every shown UI object of the scene (whose canvas is "Canvas") on a `width` x `height`
/// screen, as above, the widgets to press being those `pressable` names; returns their paths and
/// rectangles, in drawing order.
std::vector<std::pair<std::string, engine::Rect>>
CheckScreenLayout(int width, int height, const std::function<bool(engine::GameObject&)>& pressable);

} // namespace gametest
