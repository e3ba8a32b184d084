// `pillarclimb sim` starts where the game starts, at the login scene: against the development
// server the trace shows the record read answered, the start-up report and the menu within about a
// second and a half; with the terms toggle switched off the bar fills and the scene stays until it
// is switched on again. The same run twice gives the same trace.

#include "tests/e2e/e2e_support.h"
#include "tests/sim/sim_support.h"

#include <gtest/gtest.h>

using simtest::Find;
using simtest::SimRun;

namespace {

class SimLogin : public ::testing::Test {
protected:
    SimRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--config", m_server.config().string()});
        SimRun run = simtest::Sim(args);
        EXPECT_EQ(run.status, 0) << run.errors;
        return run;
    }
    // The line of the request to `path`, or -1.
    static int Request(const SimRun& run, const std::string& path) {
        for (size_t i = 0; i < run.lines.size(); ++i)
            if (run.lines[i].contains("request") &&
                run.lines[i]["request"]["url"].get<std::string>().find(path) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }

    e2etest::DevServer m_server;
};

TEST_F(SimLogin, TheRunStartsAtTheLoginReadsTheRecordAndOpensTheMenu) {
    const SimRun run = Run({"--seconds", "3"});
    EXPECT_EQ(run.lines.front()["scene"], "Login");
    const int read = Request(run, "/GeneralClientServer/getPlayerInfo?");
    ASSERT_GE(read, 0);
    EXPECT_EQ(run.lines[read]["request"]["status"], 200);
    const int started = Find(run, "event", "StartTime");
    const int menu = Find(run, "scene", "MainMenu");
    ASSERT_GT(started, read);
    ASSERT_GT(menu, started);
    EXPECT_LE(run.lines[menu]["t"].get<double>(), 1.5);
    EXPECT_GE(Request(run, "/GeneralClientServer/startupTimeLog?"), 0);
}

TEST_F(SimLogin, WithTheTermsToggleOffTheBarFillsAndTheSceneWaitsForTheToggle) {
    const std::string off = simtest::InputFile("sim_login_terms.json",
                                               R"([{"t": 0.2, "button": "tog"}, {"t": 4, "button": "tog"}])");
    const SimRun run = Run({"--input", off, "--ui-at", "3", "--seconds", "6"});
    engine::Json fill;
    for (const engine::Json& line : run.With("ui"))
        for (const engine::Json& obj : line["ui"])
            if (obj["path"] == "Canvas/Loading/Slider/Fill") fill = obj["fill"];
    EXPECT_EQ(fill, 1.0) << "the bar is full at 3 s";
    const int menu = Find(run, "scene", "MainMenu");
    ASSERT_GE(menu, 0);
    EXPECT_GE(run.lines[menu]["t"].get<double>(), 4.0) << "only once the toggle is on again";
    EXPECT_LT(run.lines[menu]["t"].get<double>(), 4.1);
}

TEST_F(SimLogin, TheSameRunGivesTheSameTrace) {
    Run({"--seconds", "2"}); // the server keeps the player's record from now on
    auto Comparable = [](const SimRun& run) {
        std::vector<std::string> lines;
        for (const engine::Json& l : run.lines)
            if (l.contains("scene") || l.contains("event") || l.contains("page"))
                lines.push_back(std::to_string(l["frame"].get<int>()) + " " + l.dump());
        return lines;
    };
    EXPECT_EQ(Comparable(Run({"--seconds", "2"})), Comparable(Run({"--seconds", "2"})));
}

} // namespace
