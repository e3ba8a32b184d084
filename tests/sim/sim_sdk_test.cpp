// `pillarclimb sim --sdk standin`: the stand-in SDK started as the SDK manager starts it, its calls
// and answers in the trace, its script from --sdk-script or the configuration, and the trace
// without --sdk as it was.

#include "sim_support.h"

#include "game/net/net_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using simtest::Sim;

namespace {

// The trace's SDK lines without their frame and clock.
std::vector<engine::Json> SdkLines(const simtest::SimRun& run) {
    std::vector<engine::Json> lines;
    // Each line is taken by value, so the erasures change a copy. The run keeps its frames and
    // clocks, which some tests read after calling this.
    for (engine::Json line : run.lines)
        if (line.contains("sdk") || line.contains("sdkAnswer")) {
            line.erase("frame");
            line.erase("t");
            lines.push_back(line);
        }
    return lines;
}

// A folder of its own for one test, removed with everything in it when the object goes out of
// scope. The paths that Write returns are good only that long, so the object has to outlive each
// Sim call that reads them.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the generated name over the six X characters in this buffer, so it needs
        // a writable string, and pattern holds the real path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "pillar-sdk-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_dir = pattern;
    }
    ~TempFolder() {
        // The overload with an error code reports failure without throwing, which matters because
        // an exception leaving a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file, so a run can read the full text as soon as the path is returned.
        std::ofstream(m_dir / name) << text;
        return (m_dir / name).string();
    }

private:
    std::filesystem::path m_dir;
};

TEST(SimSdk, TheStandInStartsTheBridgeAndSaysTheSdkIsReady) {
    const auto run = Sim({"--scene", "Empty", "--sdk", "standin", "--seconds", "1"});
    ASSERT_EQ(run.status, 0) << run.errors;
    // Whole vectors are compared, so the order counts and one extra SDK line fails the test. A
    // call that returns a value has a "result" member; onGameReady has none.
    EXPECT_EQ(SdkLines(run), (std::vector<engine::Json>{
                                 {{"sdk", "isEnableLog"}, {"args", engine::Json::array()}, {"result", false}},
                                 {{"sdk", "onGameReady"}, {"args", engine::Json::array()}},
                                 {{"sdkAnswer", "SdkLife"}, {"arg", "onSdkReady"}},
                             }));
    // Without a script the answer comes 0.2 s into the run. SdkLines dropped the clock, so it is
    // read from the run itself.
    for (const engine::Json& line : run.With("sdkAnswer")) EXPECT_NEAR(line["t"].get<double>(), 0.2, 1e-6);
}

TEST(SimSdk, WithoutTheStandInNoSdkLineAppears) {
    // Leaving the option out and naming "absent" must come to the same thing: a run that succeeds
    // with no SDK line in its trace.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--scene", "Empty", "--seconds", "1"},
          std::vector<std::string>{"--scene", "Empty", "--seconds", "1", "--sdk", "absent"}}) {
        const auto run = Sim(args);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(SdkLines(run).empty());
    }
}

TEST(SimSdk, TheScriptDecidesWhatTheStandInAnswers) {
    TempFolder dir;
    const std::string script = dir.Write("standin.json", R"({"enableLog": true, "delay": 0.5})");
    const auto run = Sim({"--scene", "Empty", "--sdk", "standin", "--sdk-script", script, "--seconds", "1"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<engine::Json> lines = SdkLines(run);
    // One line more than in the run without a script: with enableLog true, a velorLog call follows
    // isEnableLog and carries the name of the call being logged.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["result"], true);
    EXPECT_EQ(lines[1], (engine::Json{{"sdk", "velorLog"}, {"args", {"onGameReady"}}}));
    EXPECT_NEAR(run.With("sdkAnswer").at(0)["t"].get<double>(), 0.5, 1e-6);
}

TEST(SimSdk, TheConfigurationCanNameTheScript) {
    TempFolder dir;
    dir.Write("silent.json", R"({"ready": "silent"})");
    // Three steps up from this source file (sim, tests, root) reach the folder that holds config,
    // so the test doesn't depend on the working directory.
    std::ifstream original(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                           "config" / "pillarclimb.toml");
    std::stringstream toml;
    toml << original.rdbuf();
    std::string text = toml.str();
    const size_t table = text.find("[sdk]\n");
    ASSERT_NE(table, std::string::npos);
    // The 6 is the length of "[sdk]\n", so the new key becomes the first line inside that table.
    // The script is named without a folder and lies beside the written configuration.
    text.insert(table + 6, "standin_script = \"silent.json\"\n");
    const std::string config = dir.Write("pillarclimb.toml", text);
    const auto run = Sim({"--scene", "Empty", "--sdk", "standin", "--config", config, "--seconds", "1"});
    // Reset before the assertions: a failing ASSERT_EQ returns from the test at once, and static
    // settings left behind would reach later tests in the same process.
    game::NetConfig::SetFile({});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.With("sdkAnswer").empty());
    EXPECT_EQ(run.With("sdk").size(), 2u);
}

TEST(SimSdk, AScriptThatCannotBeUsedIsABadOption) {
    TempFolder dir;
    const std::string misspelt = dir.Write("bad.json", R"({"logn": "ok"})");
    // The first case passes the misspelt script without --sdk and expects the complaint about the
    // missing option, not about the script's content. The other cases expect the message to name
    // the file or the option at fault.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--sdk-script", misspelt}, "--sdk-script is the stand-in's script: add --sdk standin"},
        {{"--sdk", "standin", "--sdk-script", misspelt}, misspelt + ": \"logn\" is not a member"},
        {{"--sdk", "standin", "--sdk-script", "/nonexistent/standin.json"},
         "/nonexistent/standin.json: cannot be read"},
        {{"--sdk", "phone"}, "--sdk"},
    };
    for (const auto& [args, says] : cases) {
        std::vector<std::string> all = {"--scene", "Empty", "--seconds", "1"};
        all.insert(all.end(), args.begin(), args.end());
        const auto run = Sim(all);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find(says), std::string::npos) << run.errors;
    }
}

// The lines of a won first level from its result on: the result event, the waiting panel, the
// interstitial's call and answer, and the end report.
std::vector<engine::Json> ResultLines(const simtest::SimRun& run) {
    std::vector<engine::Json> lines;
    // Once set, this stays set. It keeps out the PlayLevel event sent when the level starts, which
    // has the same name as the end report.
    bool after = false;
    for (const engine::Json& line : run.lines) {
        // The empty default lets lines without an event, such as SDK calls and sounds, pass
        // through the same comparisons.
        const std::string event = line.value("event", "");
        after = after || event == "GameOverShowView";
        if (!after) continue;
        if (event == "GameOverShowView" || event == "ShowWait" || event == "PlayLevel" ||
            line.value("sdk", "") == "showInterstitial" || line.value("sdkAnswer", "") == "AdCallBack")
            lines.push_back(line);
    }
    return lines;
}

// Each case plays the same won level and changes just how the interstitial is answered. The
// waiting panel must open and close in all three, and the end report must come last.
TEST(SimSdk, TheEndOfRunInterstitialLeadsOnWhenItsAnswerComes) {
    TempFolder dir;
    struct Case {
        const char* what;
        std::vector<std::string> sdk;
        std::vector<std::string> lines; // in order
        // For the silent case this is 60, the same number as ad_timeout_seconds in the
        // configuration file.
        double waited;                  // seconds from the result event to the end report
    } cases[] = {
        {"unavailable after 0.5 s",
         {"--sdk", "standin", "--sdk-script",
          dir.Write("unavailable.json", R"({"interstitial": {"answer": "unavailable", "delay": 0.5}})")},
         {"GameOverShowView", "ShowWait 1", "showInterstitial", "AdCallBack", "ShowWait 0", "PlayLevel"},
         0.5},
        {"silent, until the time-out",
         {"--sdk", "standin", "--sdk-script", dir.Write("silent.json", R"({"interstitial": "silent"})")},
         {"GameOverShowView", "ShowWait 1", "showInterstitial", "ShowWait 0", "PlayLevel"},
         60},
        {"no SDK: answered at once", {}, {"GameOverShowView", "ShowWait 1", "ShowWait 0", "PlayLevel"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--scene", "GameScene", "--tap-rate", "3",
                                         "--from",  "4.2",       "--until",    "60"};
        args.insert(args.end(), c.sdk.begin(), c.sdk.end());
        const auto run = Sim(args);
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::vector<engine::Json> lines = ResultLines(run);
        std::vector<std::string> names;
        // Turns each line into a short name for the comparison. ShowWait gets its intValue
        // appended, so opening reads "ShowWait 1" and closing "ShowWait 0"; an SDK line gives the
        // name of its call or its answer.
        for (const engine::Json& line : lines) {
            if (line.contains("event"))
                names.push_back(line["event"].get<std::string>() +
                                (line["event"] == "ShowWait"
                                     ? " " + std::to_string(line["payload"]["intValue"].get<int>())
                                     : ""));
            else
                names.push_back(line.value("sdk", line.value("sdkAnswer", "")));
        }
        EXPECT_EQ(names, c.lines);
        // Calling back() or front() on an empty vector is undefined, so the test has to stop here
        // when nothing was collected.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back()["payload"]["levelType"], 2);
        // The tolerance is two frames at 60 frames a second. For the 0.5 s case, a wait between
        // about 0.467 and 0.533 s passes.
        EXPECT_NEAR(lines.back()["t"].get<double>() - lines.front()["t"].get<double>(), c.waited, 1.0 / 30);
    }
}

TEST(SimSdk, AnSdkSettingThatCannotBeUsedIsABadOption) {
    TempFolder dir;
    std::ifstream original(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                           "config" / "pillarclimb.toml");
    std::stringstream toml;
    toml << original.rdbuf();
    std::string text = toml.str();
    // The 23 is the length of "ad_timeout_seconds = 60". If the file no longer has that text, find
    // returns npos and replace throws, so the test fails instead of running with an unchanged
    // configuration.
    text.replace(text.find("ad_timeout_seconds = 60"), 23, "ad_timeout_seconds = 0");
    const std::string config = dir.Write("pillarclimb.toml", text);
    const auto run = Sim({"--scene", "Empty", "--config", config, "--seconds", "1"});
    game::NetConfig::SetFile({});
    EXPECT_EQ(run.status, 2);
    // The message has to begin with the configuration's path and the full key, so that a user can
    // find the setting.
    EXPECT_NE(run.errors.find(config + ": sdk.ad_timeout_seconds must be"), std::string::npos) << run.errors;
}

} // namespace
