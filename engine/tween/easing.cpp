/*
 * Turns a time fraction, clamped to 0..1, into an eased fraction with one stateless formula per
 * curve.
 */
#include "engine/tween/easing.h"

#include "engine/base/math.h"

#include <cmath>

namespace engine {

namespace {
// Four arcs of one parabola, shifted and lifted to meet at 1: at t = 1/d the first gives n/(d*d) =
// 1, the second 0.25 + 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}
} // namespace

float Evaluate(Ease ease, float t) {
    t = mathf::Clamp01(t);
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine: return 1 - std::cos(t * mathf::kPi / 2);
    case Ease::OutSine: return std::sin(t * mathf::kPi / 2);
    case Ease::InOutSine: return -(std::cos(mathf::kPi * t) - 1) / 2;
    // Only the input is clamped: this result is negative while t is below c1/c3 (about 0.63), and
    // OutBack mirrors it above 1.
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::OutBounce: return OutBounce(t);
    }
    // Reached only when the value matches no enumerator; time then passes through linearly.
    return t;
}

} // namespace engine
