#pragma once
// The running engine's clocks (see Clock).

#include <cstdint>

namespace engine {

class Time {
public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static int64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
};

} // namespace engine
