#pragma once
// Turns the tracks of a recipe into timed voices. A track's notes are steps separated by spaces:
//   "C5"        a note (C, D, ... B with # or b, octave 0-8), "C4+E4+G4" a chord,
//   "x"         the instrument's own pitch (drums), "-" holds the step before, "." is a rest,
//   "|"         a bar line, only for reading; "C5*0.6" plays the step at 60 % of the track's gain.

#include "tools/synth/recipe.h"

#include <vector>

namespace tools {

class Sequencer {
public:
    /// Every voice of every track; throws RecipeError naming the track and the step at fault.
    static std::vector<VoiceParams> Expand(const Recipe& recipe, const std::string& file);
};

} // namespace tools
