/*
 * Parses the notes of each track into a list of steps, then turns every sounding step into one
 * voice per pitch. A step's place in the list sets its start time, and the holds that follow it
 * set its length. Pitch, gain and seed are worked out for each voice, while the other settings are
 * copied from the instrument.
 */
#include "tools/synth/sequencer.h"

#include <cmath>
#include <sstream>

namespace tools {

namespace {

// A hold also has no frequencies; the flag tells it from a rest, which ends the note before it.
struct Step {
    std::vector<double> freqs; ///< empty: rest or hold
    bool hold = false;
    double gain = 1;
};

Step ParseStep(const std::string& token, const VoiceParams& instrument, int transpose,
               const std::string& where) {
    Step step;
    if (token == ".") return step;
    if (token == "-") {
        step.hold = true;
        return step;
    }
    std::string body = token;
    if (const size_t star = token.find('*'); star != std::string::npos) {
        body = token.substr(0, star);
        try {
            size_t used = 0;
            step.gain = std::stod(token.substr(star + 1), &used);
            // The number must use up the whole rest of the token, so "C5*0.6x" fails. The
            // exception thrown here is caught just below and becomes a RecipeError.
            if (used != token.size() - star - 1 || step.gain < 0) throw std::invalid_argument(token);
        } catch (const std::exception&) {
            throw RecipeError(where + ": bad step gain in '" + token + "'");
        }
    }
    const double shift = std::pow(2.0, transpose / 12.0);
    std::stringstream parts(body);
    std::string name;
    while (std::getline(parts, name, '+')) {
        // The instrument's own pitch is used as it is, without the track's transposition.
        if (name == "x") {
            step.freqs.push_back(instrument.freq);
            continue;
        }
        const auto f = NoteFrequency(name);
        if (!f) throw RecipeError(where + ": '" + token + "' is not a note, a chord, 'x', '-' or '.'");
        step.freqs.push_back(*f * shift);
    }
    if (step.freqs.empty()) throw RecipeError(where + ": empty step '" + token + "'");
    return step;
}

} // namespace

std::vector<VoiceParams> Sequencer::Expand(const Recipe& recipe, const std::string& file) {
    std::vector<VoiceParams> voices;
    const double stepLength = recipe.stepSeconds();
    for (size_t t = 0; t < recipe.tracks.size(); ++t) {
        const TrackParams& track = recipe.tracks[t];
        const VoiceParams& instrument = recipe.instruments.at(track.instrument);
        const std::string where = file + ": tracks[" + std::to_string(t) + "]";
        std::vector<Step> steps;
        std::stringstream in(track.notes);
        std::string token;
        while (in >> token) {
            // Bar lines are dropped before steps are numbered, so they take no time.
            if (token == "|") continue;
            steps.push_back(ParseStep(token, instrument, track.transpose, where));
        }
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].freqs.empty()) continue;
            // Counts the step and the holds after it: "C5 - - ." gives 3. With steps of 0.25 s the
            // length is 0.75 - 0.02 = 0.73 s. A hold that follows a rest or opens the track makes
            // no sound.
            size_t held = 1;
            while (i + held < steps.size() && steps[i + held].hold) ++held;
            for (double freq : steps[i].freqs) {
                VoiceParams v = instrument;
                v.at = (track.offsetSteps + static_cast<double>(i)) * stepLength;
                // A short gap before the next step keeps repeated notes apart.
                v.length = std::max(0.01, held * stepLength - std::min(0.02, stepLength * 0.1));
                // Keeps the sweep's ratio at every pitch: an instrument going from 200 to 100 Hz,
                // played at 400, ends at 200.
                if (instrument.to && instrument.freq > 0) v.to = *instrument.to * freq / instrument.freq;
                v.freq = freq;
                v.gain = instrument.gain * track.gain * steps[i].gain;
                // Varying the seed by step and track keeps noise hits from sounding identical.
                // Notes of one chord share a seed.
                v.seed = static_cast<unsigned>(instrument.seed + i * 7919 + t * 104729);
                voices.push_back(v);
            }
        }
    }
    return voices;
}

} // namespace tools
