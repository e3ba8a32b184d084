/*
 * Turns a JSON recipe into checked structures that the sequencer and synthesiser can use without
 * testing ranges again. FromFile parses the text and hands it to FromJson, which reads the global
 * settings, then voices, instruments and tracks, using ReadVoice for both voices and instruments.
 * Absent optional keys keep the defaults of the structures, while a value that fails a check ends
 * the reading with a RecipeError. Track notes are only checked to be text here; their steps are
 * parsed by the sequencer.
 */
#include "tools/synth/recipe.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace tools {

namespace {

using nlohmann::json;

// Only an absent key yields the fallback. A key that is present but null is an error like any
// other value that is not a number.
double Number(const json& j, const char* key, double fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw RecipeError(where + ": '" + key + "' must be a number");
    return j[key].get<double>();
}

// Zero passes in spite of the name, so callers that need more than zero test for it afterwards.
// The negated comparison also catches NaN, for which v >= 0 is false.
double Positive(const json& j, const char* key, double fallback, const std::string& where) {
    const double v = Number(j, key, fallback, where);
    if (!(v >= 0) || !std::isfinite(v)) throw RecipeError(where + ": '" + key + "' must be zero or more");
    return v;
}

Wave ReadWave(const json& j, Wave fallback, const std::string& where) {
    if (!j.contains("wave")) return fallback;
    if (!j["wave"].is_string()) throw RecipeError(where + ": 'wave' must be a name");
    static const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},
                                                       {"triangle", Wave::Triangle},
                                                       {"square", Wave::Square},
                                                       {"saw", Wave::Saw},
                                                       {"noise", Wave::Noise}};
    const auto it = kWaves.find(j["wave"].get<std::string>());
    if (it == kWaves.end())
        throw RecipeError(where + ": unknown wave '" + j["wave"].get<std::string>() + "'");
    return it->second;
}

// Fields missing from the JSON are taken from `base`; `where` is the path put in front of each
// message, such as "voices[0]" after the file name.
VoiceParams ReadVoice(const json& j, const VoiceParams& base, const std::string& where) {
    if (!j.is_object()) throw RecipeError(where + ": a voice is an object");
    VoiceParams v = base;
    v.wave = ReadWave(j, base.wave, where);
    v.at = Positive(j, "at", base.at, where);
    v.length = Positive(j, "length", base.length, where);
    if (j.contains("note")) {
        if (!j["note"].is_string()) throw RecipeError(where + ": 'note' must be a note name");
        const auto f = NoteFrequency(j["note"].get<std::string>());
        if (!f) throw RecipeError(where + ": 'note' is not a note: '" + j["note"].get<std::string>() + "'");
        v.freq = *f;
    }
    // The note's frequency is the fallback here, so when a voice gives both 'note' and 'freq',
    // 'freq' wins.
    v.freq = Positive(j, "freq", v.freq, where);
    // These two are set only when present, because the renderer treats an unset value as no sweep
    // or as the default sweep time.
    if (j.contains("to")) v.to = Positive(j, "to", 0, where);
    if (j.contains("glide")) v.glide = Positive(j, "glide", 0, where);
    v.attack = Positive(j, "attack", base.attack, where);
    v.decay = Positive(j, "decay", base.decay, where);
    v.sustain = Positive(j, "sustain", base.sustain, where);
    v.release = Positive(j, "release", base.release, where);
    v.gain = Positive(j, "gain", base.gain, where);
    v.duty = Positive(j, "duty", base.duty, where);
    v.lowpass = Positive(j, "lowpass", base.lowpass, where);
    v.highpass = Positive(j, "highpass", base.highpass, where);
    // The cast drops a fraction, so a seed of 7.9 acts as 7.
    v.seed = static_cast<unsigned>(Positive(j, "seed", base.seed, where));
    if (v.sustain > 1) throw RecipeError(where + ": 'sustain' is a level from 0 to 1");
    // Both ends are excluded, since at 0 or 1 the square wave would never change level.
    if (v.duty <= 0 || v.duty >= 1) throw RecipeError(where + ": 'duty' lies between 0 and 1");
    if (j.contains("vibrato")) {
        const json& vib = j["vibrato"];
        // Neither number is checked for its sign. A depth of 0 turns the vibrato off when the
        // voice is rendered.
        if (!vib.is_array() || vib.size() != 2 || !vib[0].is_number() || !vib[1].is_number())
            throw RecipeError(where + ": 'vibrato' is [rate, depth in semitones]");
        v.vibratoRate = vib[0].get<double>();
        v.vibratoDepth = vib[1].get<double>();
    }
    if (j.contains("harmonics")) {
        if (!j["harmonics"].is_array() || j["harmonics"].empty())
            throw RecipeError(where + ": 'harmonics' is a list of partial amplitudes");
        // A given list replaces the one from the base instead of extending it. Amplitudes may be
        // negative, which inverts that partial.
        v.harmonics.clear();
        for (const json& h : j["harmonics"]) {
            if (!h.is_number()) throw RecipeError(where + ": 'harmonics' holds numbers");
            v.harmonics.push_back(h.get<double>());
        }
    }
    return v;
}

} // namespace

std::optional<double> NoteFrequency(const std::string& name) {
    if (name.size() < 2) return std::nullopt;
    // Semitones relative to the A of the same octave. Octave numbers change at C, so C to G lie
    // below that A and only B lies above it.
    static const std::map<char, int> kSemis = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                               {'G', -2}, {'A', 0},  {'B', 2}};
    const auto it = kSemis.find(name[0]);
    if (it == kSemis.end()) return std::nullopt;
    int semis = it->second;
    size_t i = 1;
    // The accidental is a lower-case b, so it cannot be confused with the note B: "Bb3" starts at
    // 2 and drops to 1.
    if (name[i] == '#')
        semis += 1, ++i;
    else if (name[i] == 'b')
        semis -= 1, ++i;
    // Exactly one octave digit must remain. "C10" is refused, and for "C#" the length test fails
    // first, so no character past the end is examined.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return std::nullopt;
    const int octave = name[i] - '0';
    // Each octave is 12 semitones away from octave 4. "C4" gives -9 and about 261.6 Hz; "Bb3"
    // gives 1 - 12 = -11 and about 233.1 Hz.
    return 440.0 * std::pow(2.0, (semis + 12 * (octave - 4)) / 12.0);
}

Recipe Recipe::FromJson(const json& doc, const std::string& file) {
    if (!doc.is_object()) throw RecipeError(file + ": a recipe is a JSON object");
    Recipe r;
    r.peak = Positive(doc, "peak", r.peak, file);
    if (r.peak <= 0 || r.peak > 0.98) throw RecipeError(file + ": 'peak' lies above 0 and at most 0.98");
    if (doc.contains("length")) r.length = Positive(doc, "length", 0, file);
    r.tempo = Positive(doc, "tempo", r.tempo, file);
    if (r.tempo <= 0) throw RecipeError(file + ": 'tempo' must be above 0");
    // The fraction is cut off before the test, so 2.9 counts as 2 and 0.5 becomes 0 and is
    // refused.
    r.stepsPerBeat = static_cast<int>(Positive(doc, "stepsPerBeat", r.stepsPerBeat, file));
    if (r.stepsPerBeat < 1) throw RecipeError(file + ": 'stepsPerBeat' must be 1 or more");
    if (doc.contains("loopBeats")) {
        r.loopBeats = Positive(doc, "loopBeats", 0, file);
        if (*r.loopBeats <= 0) throw RecipeError(file + ": 'loopBeats' must be above 0");
    }
    if (doc.contains("voices")) {
        if (!doc["voices"].is_array()) throw RecipeError(file + ": 'voices' is a list");
        for (size_t i = 0; i < doc["voices"].size(); ++i)
            r.voices.push_back(ReadVoice(doc["voices"][i], {}, file + ": voices[" + std::to_string(i) + "]"));
    }
    // Instruments must be read before tracks, because each track's instrument name is looked up
    // among them below. The sequencer relies on that check when it fetches the instrument.
    if (doc.contains("instruments")) {
        if (!doc["instruments"].is_object()) throw RecipeError(file + ": 'instruments' maps names to voices");
        for (auto& [name, params] : doc["instruments"].items())
            r.instruments[name] = ReadVoice(params, {}, file + ": instruments." + name);
    }
    if (doc.contains("tracks")) {
        if (!doc["tracks"].is_array()) throw RecipeError(file + ": 'tracks' is a list");
        for (size_t i = 0; i < doc["tracks"].size(); ++i) {
            const json& t = doc["tracks"][i];
            const std::string where = file + ": tracks[" + std::to_string(i) + "]";
            if (!t.is_object() || !t.contains("instrument") || !t["instrument"].is_string())
                throw RecipeError(where + ": a track names its 'instrument'");
            TrackParams track;
            track.instrument = t["instrument"].get<std::string>();
            if (!r.instruments.contains(track.instrument))
                throw RecipeError(where + ": no instrument '" + track.instrument + "'");
            if (!t.contains("notes") || !t["notes"].is_string())
                throw RecipeError(where + ": 'notes' is a text of steps");
            track.notes = t["notes"].get<std::string>();
            track.gain = Positive(t, "gain", 1, where);
            // Uses Number and not Positive because transposing down is allowed. Fractions are cut
            // towards zero, so -1.5 becomes -1.
            track.transpose = static_cast<int>(Number(t, "transpose", 0, where));
            track.offsetSteps = Positive(t, "offsetSteps", 0, where);
            r.tracks.push_back(std::move(track));
        }
    }
    // Empty lists count as missing. A recipe holding nothing but rests passes here and is refused
    // as silent when rendered.
    if (r.voices.empty() && r.tracks.empty())
        throw RecipeError(file + ": a recipe needs 'voices' or 'tracks'");
    return r;
}

Recipe Recipe::FromFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw RecipeError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    // The parser's own message lacks the file name, so it is wrapped in a RecipeError that has it.
    try {
        doc = json::parse(text.str());
    } catch (const json::parse_error& e) {
        throw RecipeError(file.string() + ": not valid JSON: " + e.what());
    }
    return FromJson(doc, file.string());
}

} // namespace tools
