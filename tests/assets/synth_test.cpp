// The synthesiser: bad recipes are refused with the key at fault, one-shots fade in and out, and a
// looping recipe wraps what sounds past its end into its start.

#include "tools/synth/recipe.h"
#include "tools/synth/synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using nlohmann::json;
using tools::Recipe;
using tools::RecipeError;

// One refused recipe: its JSON text and a fragment that the error message must contain, not the
// whole message.
struct BadRecipe {
    const char* text;
    const char* mentions;
};

class BadRecipes : public ::testing::TestWithParam<BadRecipe> {};

// Parsing and rendering both stand inside the try, so a recipe may be refused at either stage.
// FAIL ends the test when neither throws, and an exception of another type fails it too.
TEST_P(BadRecipes, AreRefusedNamingTheKey) {
    const BadRecipe c = GetParam();
    try {
        const Recipe r = Recipe::FromJson(json::parse(c.text), "bad.json");
        tools::Synthesizer::Render(r, "bad.json");
        FAIL() << "accepted: " << c.text;
    } catch (const RecipeError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
}

// The bad note and the bad gain sit in note strings rather than in keys of their own. In "C4 H9" a
// good note comes first, so the message has to quote the token at fault.
INSTANTIATE_TEST_SUITE_P(
    Recipes, BadRecipes,
    ::testing::Values(
        BadRecipe{R"({})", "'voices' or 'tracks'"},
        BadRecipe{R"({"voices": [{"wave": "sine2"}]})", "unknown wave 'sine2'"},
        BadRecipe{R"({"peak": 1.5, "voices": [{}]})", "'peak'"},
        BadRecipe{R"({"voices": [{"freq": "high"}]})", "'freq'"},
        BadRecipe{R"({"voices": [{"attack": -1}]})", "'attack'"},
        BadRecipe{R"({"voices": [{"note": "H4"}]})", "'note'"},
        BadRecipe{R"({"voices": [{"length": 0.1, "gain": 0}]})", "silent"},
        BadRecipe{R"({"tracks": [{"instrument": "x", "notes": "C4"}]})", "no instrument 'x'"},
        BadRecipe{R"({"instruments": {"p": {}}, "tracks": [{"instrument": "p", "notes": "C4 H9"}]})",
                  "'H9' is not a note"},
        BadRecipe{R"({"instruments": {"p": {}}, "tracks": [{"instrument": "p", "notes": "C4*x"}]})",
                  "bad step gain"}));

TEST(Synthesizer, OneShotStartsAndEndsSilentAndReachesItsPeak) {
    // A square wave with no attack would jump straight to full level, so the zero first sample
    // shows that a fade is applied even when the recipe asks for none.
    const Recipe r = Recipe::FromJson(
        json::parse(
            R"({"peak": 0.5, "voices": [{"wave": "square", "freq": 440, "length": 0.2, "attack": 0}]})"),
        "t");
    const auto out = tools::Synthesizer::Render(r, "t");
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), 0);
    EXPECT_EQ(out.back(), 0);
    int peak = 0;
    for (int16_t v : out) peak = std::max(peak, std::abs(int(v)));
    // Half of full scale is 16383.5, so a peak from 16382 to 16385 passes, which leaves room for
    // rounding to whole samples.
    EXPECT_NEAR(peak, 0.5 * 32767, 2);
}

TEST(Synthesizer, LoopIsExactlyItsBeatsLongAndWrapsTheTail) {
    // One beat at 60 bpm is one second; the note starts at 0.75 s and sounds for 0.5 s.
    const Recipe r = Recipe::FromJson(json::parse(R"({"tempo": 60, "stepsPerBeat": 4, "loopBeats": 1,
        "instruments": {"sine": {"wave": "sine", "freq": 220, "attack": 0.01, "sustain": 1, "release": 0.01}},
        "tracks": [{"instrument": "sine", "notes": ". . . x -"}]})"),
                                      "loop");
    // At 8000 samples a second the one-beat loop is 8000 samples long. The note starts at sample
    // 6000 and is held to 10000, so its last 2000 samples land on 0 to 1999, followed by a release
    // of 0.01 s, or 80 samples. The first window, 100 to 1499, lies inside that tail; the second,
    // 2400 to 5799, lies after the release and before the note.
    const auto mix = tools::Synthesizer::Mix(r, "loop", 8000);
    ASSERT_EQ(mix.size(), 8000u);
    double head = 0;
    for (size_t i = 100; i < 1500; ++i) head = std::max(head, std::abs(mix[i]));
    EXPECT_GT(head, 0.5) << "what sounds past the loop end must come round to its start";
    double middle = 0;
    for (size_t i = 2400; i < 5800; ++i) middle = std::max(middle, std::abs(mix[i]));
    EXPECT_LT(middle, 1e-9) << "nothing plays between the wrapped tail and the note";
}

// C4 is nine semitones below A4: 440 times 2 to the power -9/12 gives 261.6256. F#3 and Gb3 are
// two spellings of one pitch. A name is refused for an unknown letter, a missing octave or a
// second octave digit.
TEST(Synthesizer, NoteNamesFollowEqualTemperament) {
    EXPECT_NEAR(*tools::NoteFrequency("A4"), 440.0, 1e-9);
    EXPECT_NEAR(*tools::NoteFrequency("A5"), 880.0, 1e-9);
    EXPECT_NEAR(*tools::NoteFrequency("C4"), 261.6256, 1e-3);
    EXPECT_NEAR(*tools::NoteFrequency("F#3"), *tools::NoteFrequency("Gb3"), 1e-9);
    EXPECT_FALSE(tools::NoteFrequency("H4"));
    EXPECT_FALSE(tools::NoteFrequency("C"));
    EXPECT_FALSE(tools::NoteFrequency("C44"));
}

} // namespace
