// The runner from the menu: a run from "MainMenu" plays level after level from scripted presses,
// goes back to the menu, and ends where the game quits. --level goes back to a level already
// unlocked, too.

#include "sim_support.h"

#include "tests/support/refusing_servers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using simtest::Find;
using simtest::InputFile;
using simtest::Sim;
using simtest::SimRun;

namespace {

// Every run starts at the menu and talks to servers that refuse: nothing reaches a server running
// on this machine.
class SimMenu : public ::testing::Test {
protected:
    // Puts the scene and the config of the refusing servers in front of the test's own arguments.
    SimRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--scene", "MainMenu", "--config", servers.file().string()});
        return Sim(args);
    }
    // Presses "play", declines the gift when "no thanks" shows, then whatever `more` holds.
    std::string Script(const std::string& name, const std::string& more = "") {
        // Builds a JSON array of timed presses, at 1 s and 4 s. more is a further entry without a
        // leading comma, or empty for none.
        return InputFile(name, R"([{"t": 1, "button": "btnPlay"}, {"t": 4, "button": "btnCloseReward"})" +
                                   (more.empty() ? "" : ", " + more) + "]");
    }
    // The scenes in the order they were entered; one loaded again appears again.
    std::vector<std::string> Scenes(const SimRun& run) {
        std::vector<std::string> scenes;
        for (const auto& l : run.With("scene")) scenes.push_back(l["scene"]);
        return scenes;
    }
    // Levels from the PlayLevel events whose levelType is 1, in order; other PlayLevel events are
    // passed over.
    std::vector<int> LevelsStarted(const SimRun& run) {
        std::vector<int> levels;
        for (const auto& l : run.With("event"))
            if (l["event"] == "PlayLevel" && l["payload"]["levelType"] == 1)
                levels.push_back(l["payload"]["levelid"]);
        return levels;
    }

    // Lives as long as the test, so every run within a test uses the same config file.
    testfiles::RefusingServers servers;
};

// Nothing is pressed and no length is given, so the ten seconds are the runner's own limit for a
// run that stays in the menu.
TEST_F(SimMenu, ARunFromTheMenuWaitsThereTenSeconds) {
    const auto run = Run({});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.lines.front()["scene"], "MainMenu");
    EXPECT_GE(Find(run, "page", "MenuView"), 0);
    const int music = Find(run, "sound", "bgm01");
    ASSERT_GE(music, 0);
    EXPECT_EQ(run.lines[music]["music"], true);
    EXPECT_NEAR(run.final()["seconds"].get<double>(), 10, 0.02);
}

// Two runs are needed because the time of the result page is not known beforehand. The first finds
// it; the second repeats the same presses and adds btnNext one second after that time. This relies
// on equal input giving equal runs.
TEST_F(SimMenu, PlayAndNoThanksLeadToTheGameAndNextToTheNextLevel) {
    const auto first = Run({"--bot", "--input", Script("sim_menu_play.json")});
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(Scenes(first), (std::vector<std::string>{"MainMenu", "GameScene"}));
    int gift = -1, declined = -1;
    for (size_t i = 0; i < first.lines.size(); ++i) {
        const auto& l = first.lines[i];
        // Not every line is an event, so the lookup falls back to an empty string.
        if (l.value("event", "") != "LOGIN") continue;
        if (l["payload"]["loginType"] == 15) gift = static_cast<int>(i);
        if (l["payload"]["loginType"] == 16) declined = static_cast<int>(i);
    }
    ASSERT_GE(gift, 0);
    // declined stays -1 if the event never came, which fails here too, since gift is known to be
    // at least 0.
    EXPECT_GT(declined, gift);
    EXPECT_TRUE(first.final()["won"].get<bool>());
    const int result = Find(first, "page", "OverView");
    ASSERT_GE(result, 0);
    const double resultAt = first.lines[result]["t"];

    const std::string next = R"({"t": )" + std::to_string(resultAt + 1) + R"(, "button": "btnNext"})";
    const auto run = Run({"--bot", "--input", Script("sim_menu_next.json", next)});
    ASSERT_EQ(run.status, 0) << run.errors;
    // The next level loads GameScene afresh, hence its second entry.
    EXPECT_EQ(Scenes(run), (std::vector<std::string>{"MainMenu", "GameScene", "GameScene"}));
    EXPECT_EQ(LevelsStarted(run), (std::vector<int>{1, 2}));
    EXPECT_EQ(run.final()["level"], 2);
    EXPECT_TRUE(run.final()["won"].get<bool>());
}

// Times its press as the test above does: a first run to learn when the result page opens, then
// the same run with btnMenu a second later.
TEST_F(SimMenu, MenuAfterAWonLevelGoesBackWithTheNextLevelCurrent) {
    const auto played = Run({"--bot", "--input", Script("sim_menu_once.json")});
    const int result = Find(played, "page", "OverView");
    ASSERT_GE(result, 0);
    const std::string menu = R"({"t": )" + std::to_string(played.lines[result]["t"].get<double>() + 1) +
                             R"(, "button": "btnMenu"})";
    const auto run = Run({"--bot", "--input", Script("sim_menu_back.json", menu)});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Scenes(run), (std::vector<std::string>{"MainMenu", "GameScene", "MainMenu"}));
    // The final line is written from the menu, with no second level played: winning level 1 alone
    // made 2 the current one.
    EXPECT_EQ(run.final()["level"], 2);
}

TEST_F(SimMenu, QuitEndsTheRunWithAQuitLine) {
    // The back press at 1 s comes first, and btnQuit is pressed a second later. The run must end
    // at that press and not at the usual ten seconds.
    const auto run =
        Run({"--input", InputFile("sim_menu_quit.json",
                                  R"([{"t": 1, "type": "back"}, {"t": 2, "button": "btnQuit"}])")});
    ASSERT_EQ(run.status, 0) << run.errors;
    const int quit = Find(run, "quit", true);
    ASSERT_GE(quit, 0);
    EXPECT_NEAR(run.lines[quit]["t"].get<double>(), 2, 0.05);
    EXPECT_LT(run.final()["seconds"].get<double>(), 2.1) << "the run ends there";
    // Counts the events, so that a close reported twice fails as surely as one not reported.
    int closeGame = 0;
    for (const auto& l : run.With("event"))
        closeGame += l["event"] == "LOGIN" && l["payload"]["loginType"] == 100;
    EXPECT_EQ(closeGame, 1);
}

// All the runs share one data folder, so each starts from the progress the one before it saved.
TEST_F(SimMenu, LevelMovesForwardAndBackToAnUnlockedLevel) {
    std::string dir = (std::filesystem::temp_directory_path() / "pillar-sim-levels-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    // Two frames are enough to load the menu and report the level. Returning a value rules out
    // ASSERT in here, which needs a void function.
    auto level = [&](std::vector<std::string> more) {
        more.insert(more.end(), {"--data-dir", dir, "--frames", "2"});
        const auto run = Run(more);
        EXPECT_EQ(run.status, 0) << run.errors;
        return run.final()["level"].get<int>();
    };
    EXPECT_EQ(level({"--level", "5"}), 5);
    EXPECT_EQ(level({"--level", "2"}), 2) << "back to a level played before";
    // The run before this one was sent to level 2. Starting at 5 again without --level shows that
    // going back did not lower the saved progress.
    EXPECT_EQ(level({}), 5) << "nothing was locked again";
    EXPECT_EQ(level({"--level", "4"}), 4);
    std::filesystem::remove_all(dir);
}

} // namespace
