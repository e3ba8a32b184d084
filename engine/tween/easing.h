#pragma once
// Easing curves over a normalised time t from 0 to 1; each gives 0 at t = 0 and 1 at t = 1.

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad, ///< the default of every tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    OutBounce,
};

float Evaluate(Ease ease, float t);

} // namespace engine
