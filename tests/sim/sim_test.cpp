// `pillarclimb sim`: its options, its trace, the playing bot, and the same game at any frame rate.

#include "sim_support.h"

#include "app/sim_trace.h"

#include "game/net/secret_mask.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/base/log.h"
#include "engine/net/web_request.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <unistd.h>

using simtest::Sim;

namespace {

// One refused command line: name becomes part of the test's name, args go to Sim as they are, and
// says is a piece of text the error must contain.
struct BadArgs {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

// Carries the parameter and no state of its own, so the rows can run in any order.
class BadOptions : public ::testing::TestWithParam<BadArgs> {};

TEST_P(BadOptions, ExitWithTwoAndAClearMessage) {
    // Some rows may be refused by the parser and others by the runner. Sim reports both through
    // status and errors, so one check serves them all.
    const auto run = Sim(GetParam().args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find(GetParam().says), std::string::npos) << run.errors;
}

// The lambda at the end makes each row's name the test's suffix, so names must be unique and hold
// just letters and digits. Levels 0 and 31 are the nearest values outside 1 to 30. "nan" has its
// own row because common number parsing accepts it as a double.
INSTANTIATE_TEST_SUITE_P(
    Options, BadOptions,
    ::testing::Values(BadArgs{"Screen", {"--screen", "big"}, "WIDTHxHEIGHT"},
                      BadArgs{"SetWithoutKind", {"--set", "m_LifeNum=3"}, "int: or str:"},
                      BadArgs{"SetNotAnInteger", {"--set", "m_LifeNum=int:three"}, "not an integer"},
                      BadArgs{"LevelTooHigh", {"--level", "31"}, "levels 1 to 30"},
                      BadArgs{"LevelZero", {"--level", "0"}, "--level 0: the game has levels 1 to 30"},
                      BadArgs{
                          "LevelNinetyNine", {"--level", "99"}, "--level 99: the game has levels 1 to 30"},
                      BadArgs{"Taps", {"--taps", "4.2,soon"}, "\"soon\" is not a time"},
                      BadArgs{"TapsNotANumber", {"--taps", "nan"}, "\"nan\" is not a time"},
                      BadArgs{"TapsSeriesWithoutCount", {"--taps", "4.2+0.25x"}, "START+EVERYxCOUNT"},
                      BadArgs{"TapRate", {"--tap-rate", "0"}, "--tap-rate"},
                      BadArgs{"Hero", {"--hero", "3"}, "--hero"},
                      BadArgs{"InputFile", {"--input", "/nonexistent/input.json"}, "cannot read"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Trace, LinesComeInOrderWithFrameAndClock) {
    const auto run = Sim({"--scene", "GameScene", "--seconds", "5"});
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.front(), (engine::Json{{"frame", 0}, {"t", 0.0}, {"scene", "GameScene"}}));
    int64_t lastFrame = 0;
    // Several lines may share a frame, so the check is "not earlier" instead of "later". The line
    // with the final state is left out.
    for (const auto& line : run.lines) {
        if (line.contains("final")) continue;
        EXPECT_GE(line["frame"].get<int64_t>(), lastFrame);
        lastFrame = line["frame"].get<int64_t>();
    }
    // Other sounds are filtered out, then the rest is compared as a whole: three counts one second
    // apart and the go sound at 3.0, with no repeats.
    std::vector<std::pair<std::string, double>> countdown;
    for (const auto& s : run.With("sound"))
        if (s["sound"] == "ui_countdown" || s["sound"] == "ui_go") countdown.emplace_back(s["sound"], s["t"]);
    EXPECT_EQ(countdown, (std::vector<std::pair<std::string, double>>{
                             {"ui_countdown", 0.0}, {"ui_countdown", 1.0}, {"ui_countdown", 2.0}, {"ui_go", 3.0}}));
    // Without this flag a trace that lacks the event would pass, since the loop would have nothing
    // to compare.
    bool startGame = false;
    for (const auto& e : run.With("event"))
        if (e["event"] == "StartGame") {
            startGame = true;
            // Frame 240 at 4.0 s shows the default step of 1/60 s. The game starts one second
            // after the go sound.
            EXPECT_EQ(e, (engine::Json{{"frame", 240}, {"t", 4.0}, {"event", "StartGame"}, {"payload", nullptr}}));
        }
    EXPECT_TRUE(startGame);
    const auto& f = run.final();
    for (const char* key : {"climberY", "monkeyY", "lives", "isPlaying", "won", "lost", "curHeight", "level", "frames",
                            "seconds", "bananas", "potatoes", "stones"})
        EXPECT_TRUE(f.contains(key)) << key;
    // At five seconds the monkey has no height yet, and the trace says so with null instead of a
    // number. The key itself must still be there, as the loop above checks.
    EXPECT_TRUE(f["monkeyY"].is_null());
    EXPECT_EQ(f["level"], 1);
    EXPECT_NEAR(f["seconds"].get<double>(), 5.0, 1e-9);
}

TEST(Trace, PayloadsCarryTheirFieldsByName) {
    const auto run = Sim({"--scene", "GameScene", "--seconds", "10", "--set", "m_LifeNum=int:1"});
    // Starts as null, so is_object fails when no PlayLevel event was written. If there are
    // several, the last one is kept.
    engine::Json start;
    for (const auto& e : run.With("event"))
        if (e["event"] == "PlayLevel") start = e["payload"];
    ASSERT_TRUE(start.is_object());
    EXPECT_EQ(start["levelid"], 1);
    EXPECT_EQ(start["levelType"], 1);
    EXPECT_EQ(start["high"], "");
}

TEST(Trace, UrlsAndLogLinesHideTheSignatureAndEveryLoginTokenTheGameSent) {
    // The stream is declared outside the block so that it outlives the trace writing to it; the
    // text is read after the trace and the app are gone.
    std::ostringstream out;
    {
        engine::HeadlessApp app;
        app::SimTrace trace(out, app.engine());
        // The token has to be registered before the request and the log line, because the mask can
        // hide just what it has been told about.
        game::SecretMask::Add("Zq7&x9"); // as NetWork does when it sends the login verification
        // The data holds the token percent-encoded, with %26 for its ampersand, while the log line
        // below has it in plain form. Both must be hidden. Nothing needs to answer at this local
        // address; the request just has to finish.
        const engine::WebRequest request = engine::WebRequest::Get(
            "http://127.0.0.1:1/User/Login?g=10&time=5&data=sid%3dZq7%26x9%26pf_id%3d2&sign=ABCDEF");
        // The limit of 600 steps turns a request that never finishes into a failed assertion
        // instead of an endless loop.
        for (int i = 0; i < 600 && !request.isDone(); ++i) app.Step();
        ASSERT_TRUE(request.isDone());
        engine::Log::Warn("the SDK answered with the token Zq7&x9");
    }
    // The mask is static, so a token left in it would go on altering the traces of later tests in
    // this process.
    game::SecretMask::Clear();
    const std::string trace = out.str();
    // The token's first three characters read the same in plain and percent-encoded form, so this
    // one search covers both.
    EXPECT_EQ(trace.find("Zq7"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("ABCDEF"), std::string::npos) << trace;
    // Just the secret values are replaced: the names, the separators and pf_id around them must
    // stay readable.
    EXPECT_NE(trace.find("data=sid%3d***%26pf_id%3d2&sign=***"), std::string::npos) << trace;
    EXPECT_NE(trace.find("the SDK answered with the token ***"), std::string::npos) << trace;
}

TEST(Options, AConfigurationWithPlainHttpToAnotherHostIsRefusedNamingTheSetting) {
    // The process number in the name keeps test processes running side by side from overwriting
    // each other's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pc-sim-http-" + std::to_string(::getpid()) + ".toml");
    std::string text = "test = true\n";
    for (const char* env : {"test", "production"}) {
        // The first letter picks the case: "test" gets plain http and "production" gets https.
        // Just the test table can be refused for its scheme, which is why the message must name
        // servers.test.url.
        const std::string host = env[0] == 't' ? "http://games.example.com" : "https://games.example.com";
        text += std::string("[servers.") + env + "]\nurl = \"" + host + "/Api/\"\nurlinfo = \"" + host +
                "/Api/\"\nurl_Verify_Login = \"" + host + "/User/Login\"\nurl_order = \"" + host +
                "/Pay/order\"\nurl_Pay = \"" + host + "/sdk/Pay/checkOrder/g/" + (env[0] == 't' ? "2" : "3") +
                "\"\nkey = \"abcdefghijk!\"\npay_key = \"" + std::string(32, 'K') + "\"\n";
    }
    std::ofstream(file) << text;
    const auto run = Sim({"--config", file.string(), "--seconds", "1"});
    std::filesystem::remove(file);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("servers.test.url"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("must begin with https://"), std::string::npos) << run.errors;
}

TEST(Options, LevelHeroGameTimesAndPreferences) {
    // One second ends the run within the countdown, before play starts, so the final counts of
    // stones and bananas are still the ones set here.
    const auto run = Sim({"--scene", "GameScene", "--level", "7", "--hero", "2", "--game-times", "2", "--set",
                          "m_StoneNum=int:4", "--set", "m_BananaNum=int:2", "--seconds", "1"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.final()["level"], 7);
    EXPECT_EQ(run.final()["stones"], 4);
    EXPECT_EQ(run.final()["bananas"], 2);
    engine::Json start;
    for (const auto& e : run.With("event"))
        if (e["event"] == "PlayLevel") start = e["payload"];
    EXPECT_EQ(start["roleId"], 2);
    EXPECT_EQ(start["levelid"], 7);
}

TEST(Options, StoppedTapperIsLostAndTheFinalStateSaysSo) {
    // The taps end at 12 s but no length is given, so the run goes on until the game is over. The
    // single life makes the loss final.
    const auto run = Sim({"--scene", "GameScene", "--tap-rate", "3", "--from", "4.2", "--until", "12",
                          "--set", "m_LifeNum=int:1"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto& f = run.final();
    EXPECT_TRUE(f["lost"].get<bool>());
    EXPECT_FALSE(f["won"].get<bool>());
    EXPECT_FALSE(f["isPlaying"].get<bool>());
    // A lost run has a monkey with a height, unlike the run cut off at five seconds, where the
    // value is null.
    EXPECT_FALSE(f["monkeyY"].is_null());
}

TEST(Options, TapsTakeListsAndSeriesAsTheDesktopGameDoes) {
    // The series 4.5+0.25x3 stands for 4.5, 4.75 and 5.0, so with the single tap at 4.2 there are
    // four presses. The run ends at 5.5 s to leave room for the last.
    const auto run = Sim({"--scene", "GameScene", "--taps", "4.2,4.5+0.25x3", "--seconds", "5.5"});
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<double> begins;
    for (const auto& e : run.With("event"))
        if (e["event"] == "TouchBegin") begins.push_back(e["t"].get<double>());
    ASSERT_EQ(begins.size(), 4u);
    // A tap takes effect on a frame, so its event may lie up to one frame away from the time asked
    // for.
    EXPECT_NEAR(begins[0], 4.2, 1.0 / 60);
    EXPECT_NEAR(begins[3], 5.0, 1.0 / 60);
}

TEST(Options, InputFileOfPressesReleasesAndFocus) {
    const std::string file = ::testing::TempDir() + "sim_input.json";
    std::ofstream(file) << R"([{"t": 4.2, "type": "down"}, {"t": 4.25, "type": "up"},
                                {"t": 4.5, "type": "tap", "x": 540, "y": 900}, {"t": 5, "type": "focus", "value": false}])";
    const auto run = Sim({"--scene", "GameScene", "--input", file, "--seconds", "5.5"});
    ASSERT_EQ(run.status, 0) << run.errors;
    int begins = 0;
    for (const auto& e : run.With("event")) begins += e["event"] == "TouchBegin";
    // The press at 4.2 and the tap at 4.5 each begin a touch; the release and the loss of focus
    // add none.
    EXPECT_EQ(begins, 2);
    // The climber starts at 2 - 9.6 = -7.6 and each of the two presses lifts it by 0.65, which
    // gives -6.3.
    EXPECT_NEAR(run.final()["climberY"].get<double>(), 2 - 9.6 + 2 * 0.65, 1e-3);
}

TEST(Options, ButtonThatIsNotThereIsAnErrorOfTheRun) {
    const std::string file = ::testing::TempDir() + "sim_button.json";
    std::ofstream(file) << R"([{"t": 1, "button": "btnNowhere"}])";
    const auto run = Sim({"--scene", "GameScene", "--input", file, "--seconds", "2"});
    // Status 1, not 2: the option and its file are well formed, and the missing button shows up
    // just when the run tries to press it.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("btnNowhere"), std::string::npos) << run.errors;
}

// The parameter is the level number, passed on as --level.
class BotLevels : public ::testing::TestWithParam<int> {};

TEST_P(BotLevels, BotWinsFromFreshData) {
    // No length is given, so the run ends by itself once the game is decided. The dump in the
    // message shows the final state when the bot fails.
    const auto run = Sim({"--scene", "GameScene", "--bot", "--level", std::to_string(GetParam())});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.final()["won"].get<bool>()) << run.final().dump();
}

INSTANTIATE_TEST_SUITE_P(FirstFive, BotLevels, ::testing::Values(1, 2, 3, 4, 5));

// The same taps at three frame rates: the same outcome, the same lives lost, heights within a step.
struct Outcome {
    bool won, lost;
    int lives;
    double climberY;
};

Outcome RunAt(double dt, const std::vector<std::string>& script) {
    // std::to_string keeps six decimals, so 1/144 is passed as 0.006944 and the simulated step is
    // very slightly shorter than the exact fraction.
    std::vector<std::string> args = {"--scene", "GameScene", "--dt", std::to_string(dt)};
    args.insert(args.end(), script.begin(), script.end());
    const auto run = Sim(args);
    // EXPECT is used because the ASSERT macros return without a value and so can't stand in a
    // function that returns an Outcome.
    EXPECT_EQ(run.status, 0) << run.errors;
    const auto& f = run.final();
    return {f["won"].get<bool>(), f["lost"].get<bool>(), f["lives"].get<int>(), f["climberY"].get<double>()};
}

// A named list of extra arguments. RunAt adds it after the scene and the time step, so a script
// should set neither.
struct Script {
    const char* name;
    std::vector<std::string> args;
};

class FrameRates : public ::testing::TestWithParam<Script> {};

TEST_P(FrameRates, SameTapsSameGame) {
    const Outcome at30 = RunAt(1.0 / 30, GetParam().args);
    const Outcome at60 = RunAt(1.0 / 60, GetParam().args);
    const Outcome at144 = RunAt(1.0 / 144, GetParam().args);
    // The run at 60 frames a second is the reference for the other two. Results and lives must
    // match exactly, while heights may differ by 0.65, the climb of a single tap.
    for (const Outcome& o : {at30, at144}) {
        EXPECT_EQ(o.won, at60.won);
        EXPECT_EQ(o.lost, at60.lost);
        EXPECT_EQ(o.lives, at60.lives);
        EXPECT_NEAR(o.climberY, at60.climberY, 0.65);
    }
}

// The scripts cover a win, a loss after the taps stop, a win and a loss on level three at
// different tap rates, and the bot, whose presses are chosen during the run instead of being fixed
// in advance.
INSTANTIATE_TEST_SUITE_P(
    Scripts, FrameRates,
    ::testing::Values(
        Script{"SteadyWinOfLevelOne", {"--tap-rate", "3", "--from", "4.2", "--until", "60"}},
        Script{"StopsAndIsCaught", {"--tap-rate", "3", "--from", "4.2", "--until", "10", "--set", "m_LifeNum=int:3"}},
        Script{"LevelThreeWonAfterTwoHits",
               {"--level", "3", "--tap-rate", "2.6", "--from", "4.5", "--until", "80", "--set", "m_LifeNum=int:3"}},
        Script{"LevelThreeLostToTheBranches",
               {"--level", "3", "--tap-rate", "2.2", "--from", "4.2", "--until", "80", "--set", "m_LifeNum=int:3"}},
        Script{"BotOnLevelFive", {"--level", "5", "--bot"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
