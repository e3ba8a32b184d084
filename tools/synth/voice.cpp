/*
 * Renders one voice to samples by stepping a phase through the waveform, filtering the result and
 * shaping it with an envelope. The frequency is worked out anew for each sample, so sweeps and
 * vibrato act through the phase step. Filters and noise generator are created for each call, so
 * the same parameters and rate give the same samples.
 */
#include "tools/synth/voice.h"

#include "tools/synth/biquad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tools {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Band-limits the steps of square and saw waves, which would otherwise alias into a harsh buzz.
double PolyBlep(double t, double dt) {
    // t is the phase and dt its step per sample; only phases within one step of the wrap are
    // corrected. At t = 0 the result is -1, which pulls a square's +1 to the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

class Noise {
public:
    // A state of zero would stay zero under these shifts, so seed 0 is replaced by 1.
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 1) {}
    double Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return (m_state / 4294967295.0) * 2 - 1;
    }

private:
    uint32_t m_state;
};

} // namespace

double Voice::Envelope(const VoiceParams& s, double t) {
    if (t < 0) return 0;
    // With a zero attack or decay the comparison fails first, so neither is ever divided by.
    auto held = [&](double at) {
        if (at < s.attack) return at / s.attack;
        const double d = at - s.attack;
        if (d < s.decay) return 1 + (s.sustain - 1) * (d / s.decay);
        return s.sustain;
    };
    if (t < s.length) return held(t);
    // The release starts from the level actually reached. With an attack of 0.1 s and a length of
    // 0.05 s that is 0.5.
    const double level = held(s.length);
    if (s.release <= 0) return 0;
    const double r = (t - s.length) / s.release;
    return r >= 1 ? 0 : level * (1 - r) * (1 - r);
}

std::vector<double> Voice::Render(const VoiceParams& s, int rate) {
    const double total = s.length + s.release;
    const size_t count = static_cast<size_t>(std::ceil(total * rate)) + 1;
    std::vector<double> out(count, 0.0);
    Biquad low = s.lowpass > 0 ? Biquad::LowPass(s.lowpass, rate) : Biquad::Through();
    Biquad high = s.highpass > 0 ? Biquad::HighPass(s.highpass, rate) : Biquad::Through();
    Noise noise(s.seed);
    const double glide = s.glide.value_or(std::max(s.length, 1e-3));
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double f = s.freq;
        // Sweeps by equal ratios: from 880 to 1320 Hz the halfway point is about 1078. The minimum
        // holds the end pitch afterwards.
        if (s.to && s.freq > 0 && *s.to > 0) f = s.freq * std::pow(*s.to / s.freq, std::min(t / glide, 1.0));
        if (s.vibratoDepth != 0) f *= std::pow(2.0, s.vibratoDepth / 12 * std::sin(kTau * s.vibratoRate * t));
        const double dt = std::min(f / rate, 0.5);
        double x = 0;
        switch (s.wave) {
        case Wave::Sine:
            if (s.harmonics.empty()) {
                x = std::sin(kTau * phase);
            } else {
                double sum = 0, norm = 0;
                for (size_t k = 0; k < s.harmonics.size(); ++k) {
                    // Partials above Nyquist would fold back as noise.
                    if (f * (k + 1) < rate * 0.45) sum += s.harmonics[k] * std::sin(kTau * phase * (k + 1));
                    // Skipped partials still count, so the others do not jump in level when a
                    // sweep crosses the limit.
                    norm += std::abs(s.harmonics[k]);
                }
                x = norm > 0 ? sum / norm : 0;
            }
            break;
        case Wave::Triangle:
            x = 1 - 4 * std::abs(phase - 0.5);
            break;
        case Wave::Square: {
            x = phase < s.duty ? 1 : -1;
            x += PolyBlep(phase, dt);
            // Shifts the phase so that the falling edge lies at 0: with a duty of 0.25, phase 0.25
            // maps to 0.
            x -= PolyBlep(std::fmod(phase + 1 - s.duty, 1.0), dt);
            x -= 2 * s.duty - 1; // a narrow pulse has a DC offset that would only eat headroom
            break;
        }
        case Wave::Saw:
            x = 2 * phase - 1 - PolyBlep(phase, dt);
            break;
        case Wave::Noise:
            x = noise.Next();
            break;
        }
        // Adding up steps keeps the waveform continuous while the frequency changes.
        phase += dt;
        if (phase >= 1) phase -= std::floor(phase);
        x = high.Process(low.Process(x));
        out[i] = x * Envelope(s, t) * s.gain;
    }
    // Forces the voice to begin and end at exactly zero, whatever the waveform's first value is.
    out.front() = 0;
    out.back() = 0;
    return out;
}

} // namespace tools
