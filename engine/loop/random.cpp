/*
 * Expands a 64-bit seed into four state words and reduces the generator's 64-bit output to
 * integers and floats. The static Random functions draw from the current engine's one generator,
 * so an extra draw anywhere shifts the results of those after it.
 */
#include "engine/loop/random.h"

#include "engine/loop/engine.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

void Rng::Seed(uint64_t seed) {
    // SplitMix advances seed through its reference, so the four words differ.
    for (uint64_t& s : m_state) s = SplitMix(seed);
}

// xoshiro256**
uint64_t Rng::NextU64() {
    const uint64_t result = Rotl(m_state[1] * 5, 7) * 9;
    const uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = Rotl(m_state[3], 45);
    return result;
}

int Rng::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting: -2000000000 to 2000000000 spans 4000000000, too much for an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = NextU64();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Rng::Value() { return static_cast<float>(NextU64() >> 40) / static_cast<float>(1ull << 24); }

float Rng::Range(float min, float max) {
    // Divides by 2^24 - 1, not by 2^24 as Value does, so the largest draw gives exactly 1 and
    // reaches the max end.
    const float u = static_cast<float>(NextU64() >> 40) / static_cast<float>((1ull << 24) - 1);
    return min + (max - min) * u;
}

int Random::Range(int min, int max) { return Engine::Current().random().Range(min, max); }
float Random::Range(float min, float max) { return Engine::Current().random().Range(min, max); }
float Random::value() { return Engine::Current().random().Value(); }
void Random::InitState(uint64_t seed) { Engine::Current().random().Seed(seed); }

} // namespace engine
