#pragma once
// A sound recipe: what the synthesiser plays, read from a JSON file of assets/audio/.
//
//   {"peak": 0.8,                                  normalised peak, 0..0.98
//    "length": 0.4,                                seconds; default: until the last voice has faded
//    "voices": [{"wave": "square", "at": 0, "length": 0.1, "freq": 880, "to": 1320, ...}],
//    "tempo": 120, "stepsPerBeat": 2,              for tracks; seconds per step = 60 / tempo / steps
//    "loopBeats": 64,                              a looping sound: exactly this long, tails wrap round
//    "instruments": {"lead": {"wave": "square", "duty": 0.25, ...}},
//    "tracks": [{"instrument": "lead", "gain": 0.5, "notes": "C5 - E5 . G5 - - ."}]}
//
// Voice fields: wave (sine, triangle, square, saw, noise), freq or note ("A4"), to (end frequency),
// glide (seconds of the sweep, default the whole voice), attack, decay, sustain, release (ADSR; the
// voice is held for `length` and then released), gain, duty (square), lowpass, highpass (Hz),
// vibrato [rate Hz, depth semitones], harmonics [amplitudes of partials 1, 2, 3, ...] for sines,
// seed (noise).

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools {

/// A recipe that cannot be played; the message names the file and the key at fault.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct VoiceParams {
    Wave wave = Wave::Sine;
    double at = 0;       ///< start, seconds
    double length = 0.1; ///< held for this long, then released
    double freq = 440;
    std::optional<double> to;
    std::optional<double> glide;
    double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.05;
    double gain = 1;
    double duty = 0.5;
    double lowpass = 0, highpass = 0;
    double vibratoRate = 0, vibratoDepth = 0;
    std::vector<double> harmonics;
    unsigned seed = 1;
};

struct TrackParams {
    std::string instrument;
    std::string notes;
    double gain = 1;
    int transpose = 0; ///< semitones
    double offsetSteps = 0;
};

struct Recipe {
    double peak = 0.8;
    std::optional<double> length;
    double tempo = 120;
    int stepsPerBeat = 2;
    std::optional<double> loopBeats;
    std::vector<VoiceParams> voices;
    std::map<std::string, VoiceParams> instruments;
    std::vector<TrackParams> tracks;

    bool loops() const { return loopBeats.has_value(); }
    double stepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
    double loopSeconds() const { return loopBeats ? *loopBeats * 60.0 / tempo : 0.0; }

    /// Throws RecipeError naming `file` and the key at fault.
    static Recipe FromJson(const nlohmann::json& doc, const std::string& file);
    static Recipe FromFile(const std::filesystem::path& file);
};

/// Frequency of a note name such as "C4", "F#5" or "Bb3" (A4 = 440 Hz); nullopt if it is none.
std::optional<double> NoteFrequency(const std::string& name);

} // namespace tools
