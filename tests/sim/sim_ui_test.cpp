// The pages in the runner's trace: page, click, time-scale and quit lines, the `--ui-at` picture
// of the whole UI, and the end of a run a second after its result page.

#include "sim_support.h"

#include "app/sim_trace.h"
#include "app/sim_ui.h"

#include "game/core/singleton.h"
#include "game/game_types.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/res/resources.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <sstream>

using simtest::Count;
using simtest::Find;
using simtest::InputFile;
using simtest::Sim;
using simtest::SimRun;

namespace {

TEST(SimPages, AWonRunShowsOneEndReportThenTheResultPageAndEndsASecondLater) {
    const auto run = Sim({"--scene", "GameScene", "--tap-rate", "3", "--from", "4.2", "--until", "60"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const int view = Find(run, "page", "GameView");
    // Find returns -1 when nothing matches. Using that as an index would read outside the vector,
    // so each result is asserted before use.
    ASSERT_GE(view, 0);
    EXPECT_EQ(run.lines[view]["state"], "open");
    EXPECT_EQ(run.lines[view]["frame"], 0) << "the in-game view opens with the scene";
    const int result = Find(run, "event", "GameOverShowView");
    ASSERT_GE(result, 0);
    int ends = 0;
    // Counting begins at the result event, so the PlayLevel sent when the level started is not
    // included.
    for (int i = result; i < static_cast<int>(run.lines.size()); ++i)
        ends += run.lines[i].contains("event") && run.lines[i]["event"] == "PlayLevel";
    EXPECT_EQ(ends, 1);
    const int page = Find(run, "page", "OverView", result);
    ASSERT_GE(page, 0);
    EXPECT_EQ(run.lines[page]["state"], "open");
    const int login = Find(run, "event", "LOGIN", page);
    ASSERT_GE(login, 0);
    // A won result reports 22 here; the lost result in the next test reports 23.
    EXPECT_EQ(run.lines[login]["payload"]["loginType"], 22);
    EXPECT_GE(Find(run, "sound", "ui_win", page), 0);
    // The run stops one second after the result page opens, give or take one frame; the small
    // extra absorbs rounding in the clock.
    EXPECT_NEAR(run.final()["seconds"].get<double>(), run.lines[page]["t"].get<double>() + 1,
                1.0 / 60 + 1e-6);
}

TEST(SimPages, AStoppedRunIsOfferedTheContinueThenShowsTheLostResult) {
    const auto run = Sim({"--scene", "GameScene", "--tap-rate", "3", "--from", "4.2", "--until", "12"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const int offer = Find(run, "event", "GameOverShowContinue");
    ASSERT_GE(offer, 0);
    const int hide = Find(run, "page", "GameView", offer);
    ASSERT_GE(hide, 0);
    EXPECT_EQ(run.lines[hide]["state"], "hide");
    // Nobody answers the offer in this run, so it runs out by itself: the in-game view hides five
    // seconds after the offer appears.
    EXPECT_NEAR(run.lines[hide]["t"].get<double>() - run.lines[offer]["t"].get<double>(), 5, 1.0 / 60 + 1e-6);
    const int page = Find(run, "page", "OverView", offer);
    ASSERT_GE(page, 0);
    const int login = Find(run, "event", "LOGIN", page);
    ASSERT_GE(login, 0);
    EXPECT_EQ(run.lines[login]["payload"]["loginType"], 23);
    EXPECT_GE(Find(run, "sound", "ui_lose", page), 0);
}

// The moment (game clock) of the first line with `key` equal to `value` in a run without input.
double MomentOf(const std::vector<std::string>& args, const char* key, const char* value) {
    // Tests use this for a first run that measures a moment, then repeat the same arguments with
    // input placed relative to it. That works because equal arguments play out the same up to the
    // first added input.
    const auto run = Sim(args);
    const int at = Find(run, key, value);
    // -1 stands for "not found", so callers assert that the moment is above 0 before building
    // input times from it.
    return at < 0 ? -1 : run.lines[at]["t"].get<double>();
}

std::string At(double t) {
    // Gives six decimals, a form that fits both the JSON input files and the --seconds option.
    return std::to_string(t);
}

// The taps stop at 12 s, which leads to the offer to continue; the list below taps until 60 s and
// wins.
const std::vector<std::string> kStoppedRun = {"--scene", "GameScene", "--tap-rate", "3",
                                              "--from",  "4.2",       "--until",    "12"};
const std::vector<std::string> kWonRun = {"--scene", "GameScene", "--tap-rate", "3",
                                          "--from",  "4.2",       "--until",    "60"};

// Takes the list by value, so the shared constants stay as they are.
std::vector<std::string> With(std::vector<std::string> args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
}

TEST(SimPages, ClicksSayWhetherTheButtonTookThePress) {
    const double offer = MomentOf(kStoppedRun, "event", "GameOverShowContinue");
    ASSERT_GT(offer, 0);
    // "No thanks" is hidden for the offer's first two seconds: the press falls on the veil.
    const auto file =
        InputFile("sim_clicks.json", "[{\"t\": " + At(offer + 1) + ", \"button\": \"btnNo\"}, {\"t\": " +
                                         At(offer + 2.5) + ", \"button\": \"btnNo\"}]");
    const auto run = Sim(With(kStoppedRun, {"--input", file}));
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto clicks = run.With("click");
    // Both presses are written down, also the one that missed; "took" tells them apart.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0]["click"], "btnNo");
    EXPECT_EQ(clicks[0]["took"], false);
    EXPECT_EQ(clicks[1]["took"], true);
    EXPECT_EQ(Count(run, "event", "GameOverShowView"), 1);
    // The accepted press at 2.5 s plus the closing second ends the run about 3.5 s after the
    // offer. Left alone, the offer would last five seconds, so staying under 4.5 shows that the
    // press brought the result.
    EXPECT_LT(run.final()["seconds"].get<double>(), offer + 4.5) << "the result came with the press";
}

TEST(SimPages, TheContinueVideoStopsTheClockWhileItPlays) {
    const double offer = MomentOf(kStoppedRun, "event", "GameOverShowContinue");
    ASSERT_GT(offer, 0);
    const auto file =
        InputFile("sim_continue.json", "[{\"t\": " + At(offer + 1) + ", \"button\": \"btnYse\"}]");
    // Ends half a second after the press, long enough to see the clock stop and start again.
    const auto run = Sim(With(kStoppedRun, {"--input", file, "--seconds", At(offer + 1.5)}));
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto scales = run.With("timeScale");
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_EQ(scales[0]["timeScale"], 0.0);
    EXPECT_EQ(scales[1]["timeScale"], 1.0);
    const int revived = Find(run, "sound", "ui_continue");
    ASSERT_GE(revived, 0);
    // No SDK is chosen in this run, so the stop, the answer and the revival all fall in one frame.
    // The scale has to be back at 1 by then, or the game would stay frozen.
    EXPECT_EQ(run.lines[revived]["frame"], scales[1]["frame"]) << "the video was answered at once";
}

TEST(SimPages, NextWithoutTheNetworkOpensTheDialog) {
    const double result = MomentOf(kWonRun, "page", "OverView");
    ASSERT_GT(result, 0);
    // The network goes away 0.2 s after the result page opens and the button is pressed at 0.5 s.
    // The order matters: the press must find the network already gone.
    const auto file = InputFile("sim_offline.json", "[{\"t\": " + At(result + 0.2) +
                                                        ", \"type\": \"reachable\", \"value\": 0}, {\"t\": " +
                                                        At(result + 0.5) + ", \"button\": \"btnNext\"}]");
    const auto run = Sim(With(kWonRun, {"--input", file, "--seconds", At(result + 1.5)}));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Count(run, "event", "NotNet"), 1);
    EXPECT_GE(Find(run, "page", "NoNetPanel"), 0);
    // Still level 1: the press opened the dialog and did not move the game on.
    EXPECT_EQ(run.final()["level"], 1);
}

TEST(SimPages, UiAtListsEveryUiObjectAsThePlayerSeesIt) {
    const auto run =
        Sim({"--scene", "GameScene", "--seconds", "6", "--ui-at", "5", "--set", "m_BananaNum=int:2"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto pictures = run.With("ui");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NEAR(pictures[0]["t"].get<double>(), 5, 1e-6);
    std::map<std::string, engine::Json> byPath;
    // Keyed by full path, because object names alone may repeat. The lookups with at() throw when
    // a path is missing, which fails the test.
    for (const auto& e : pictures[0]["ui"]) byPath[e["path"]] = e;
    const std::string hud = "Canvas/UIActive/GameView/m_Game/";
    const engine::Json& banana = byPath.at(hud + "btnBanana");
    EXPECT_EQ(banana["shown"], true);
    EXPECT_EQ(banana["topmost"], true);
    EXPECT_EQ(banana["sprite"], "btn_prop_banana");
    EXPECT_EQ(banana["rect"].size(), 4u);
    EXPECT_EQ(byPath.at(hud + "btnBanana/Badge/txtBananaNum")["text"], "2");
    EXPECT_EQ(byPath.at(hud + "txtLevelInfo")["text"], "Level 1");
    // The hidden continue panel is listed too, marked as not shown and not topmost, so a reader
    // can tell a hidden object from one that doesn't exist.
    const engine::Json& ring = byPath.at("Canvas/UIActive/GameView/m_Continue/Panel/Ring/imgPro");
    EXPECT_EQ(ring["shown"], false);
    EXPECT_EQ(ring["topmost"], false);
    EXPECT_EQ(ring["fill"], 0.0);
}

TEST(SimPages, UiAtWritesIntoTheTrace) {
    // Sim adds --trace to each command line, so the parser is built by hand here to try --ui-at
    // without it.
    CLI::App cli{"sim"};
    app::SimOptions options;
    app::AddSimOptions(cli, options);
    // The arguments are in reverse order, as CLI11 expects in a vector: this stands for "--ui-at
    // 5".
    EXPECT_THROW(cli.parse(std::vector<std::string>{"5", "--ui-at"}), CLI::ParseError);
}

TEST(SimPages, AQuitIsWrittenDownAndEndsTheWatch) {
    game::RegisterGameTypes();
    std::ostringstream out;
    {
        engine::HeadlessApp app;
        app::SimTrace trace(out, app.engine());
        // Made after the app and the trace it uses, so it is destroyed before them.
        app::SimUi ui(app, &trace, {});
        app.Step();
        engine::Application::Quit();
        // The second call must add nothing: the text compared at the end holds a single quit line.
        engine::Application::Quit();
        EXPECT_TRUE(ui.quitRequested());
    }
    // The singletons are reset after the app is gone, so that the next test starts without this
    // one's objects.
    game::SingletonRegistry::ResetAll();
    EXPECT_EQ(out.str(), "{\"frame\":0,\"t\":0.0,\"quit\":true}\n");
}

} // namespace
