#pragma once
// Seeded random numbers. The same seed gives the same sequence on every platform: the generator
// and the range reductions are our own, not the standard library's distributions.

#include <cstdint>

namespace engine {

class Rng {
public:
    explicit Rng(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    /// Uniform integer in [min, max); min when max <= min.
    int Range(int min, int max);
    /// Uniform float in [min, max].
    float Range(float min, float max);
    /// Uniform float in [0, 1).
    float Value();

private:
    uint64_t m_state[4]{};
};

/// The engine's generator, seeded from the engine options.
class Random {
public:
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float value();
    static void InitState(uint64_t seed);
};

} // namespace engine
