#pragma once
// Plays a recipe into 16-bit samples: voices and track notes mixed, normalised to the recipe's peak.
// A looping recipe is exactly `loopBeats` long and what sounds past its end is mixed into its start,
// so that the loop point is seamless.

#include "tools/synth/recipe.h"

#include <cstdint>
#include <vector>

namespace tools {

class Synthesizer {
public:
    static constexpr int kRate = 44100;

    static std::vector<double> Mix(const Recipe& recipe, const std::string& file, int rate = kRate);
    static std::vector<int16_t> Render(const Recipe& recipe, const std::string& file, int rate = kRate);
};

} // namespace tools
