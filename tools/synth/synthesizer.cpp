/*
 * Render asks Mix for the sum of all voices, then scales it to the wanted peak and converts it to
 * integers. Mix joins the recipe's own voices with those expanded from its tracks, fixes the
 * length of the result and adds each rendered voice at its start time.
 */
#include "tools/synth/synthesizer.h"

#include "tools/synth/sequencer.h"
#include "tools/synth/voice.h"

#include <algorithm>
#include <cmath>

namespace tools {

std::vector<double> Synthesizer::Mix(const Recipe& recipe, const std::string& file, int rate) {
    std::vector<VoiceParams> voices = recipe.voices;
    for (VoiceParams& v : Sequencer::Expand(recipe, file)) voices.push_back(std::move(v));
    double seconds = 0;
    // The loop length takes precedence over an explicit length, and only without both does the end
    // of the last release decide.
    if (recipe.loops()) {
        seconds = recipe.loopSeconds();
    } else if (recipe.length) {
        seconds = *recipe.length;
    } else {
        for (const VoiceParams& v : voices) seconds = std::max(seconds, v.at + v.length + v.release);
    }
    // At least one sample is kept, so the modulo below never divides by zero.
    const size_t count = std::max<size_t>(1, static_cast<size_t>(std::llround(seconds * rate)));
    std::vector<double> mix(count, 0.0);
    for (const VoiceParams& v : voices) {
        const std::vector<double> samples = Voice::Render(v, rate);
        const size_t start = static_cast<size_t>(std::llround(v.at * rate));
        for (size_t i = 0; i < samples.size(); ++i) {
            size_t at = start + i;
            if (recipe.loops())
                at %= count;
            else if (at >= count)
                break;
            // With a loop of 1000 samples, a voice starting at 900 puts its sample 250 at 1150 %
            // 1000 = 150.
            mix[at] += samples[i];
        }
    }
    // The fade covers 4 ms, 176 samples at 44100, and brings the last one to zero. A loop skips
    // it, as it would leave a dip at the joint.
    if (!recipe.loops()) {
        // A recipe whose length cuts voices short still fades out instead of stopping dead.
        const size_t fade = std::min(count, static_cast<size_t>(rate * 0.004));
        for (size_t i = 0; i < fade; ++i) mix[count - 1 - i] *= static_cast<double>(i) / fade;
    }
    return mix;
}

std::vector<int16_t> Synthesizer::Render(const Recipe& recipe, const std::string& file, int rate) {
    std::vector<double> mix = Mix(recipe, file, rate);
    double peak = 0;
    for (double x : mix) peak = std::max(peak, std::abs(x));
    if (peak <= 0) throw RecipeError(file + ": the recipe is silent");
    // Quiet mixes are raised as well as loud ones lowered: a measured peak of 2 and a wanted 0.8
    // give a factor of 0.4.
    const double scale = recipe.peak / peak;
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0, 1.0) * 32767.0));
    return out;
}

} // namespace tools
