#pragma once
// One sounding voice: an oscillator with its pitch sweep and vibrato, an ADSR envelope and its
// filters, rendered sample by sample.

#include "tools/synth/recipe.h"

#include <vector>

namespace tools {

class Voice {
public:
    /// Every sample of the voice from its start to the end of its release, at `rate` Hz. The first
    /// and last samples are silent, so that a voice never clicks on or off.
    static std::vector<double> Render(const VoiceParams& params, int rate);

    /// Envelope level at `t` seconds after the start of a voice held for `length` seconds.
    static double Envelope(const VoiceParams& params, double t);
};

} // namespace tools
