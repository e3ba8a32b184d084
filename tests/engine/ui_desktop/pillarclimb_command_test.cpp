// `pillarclimb` as a player or a tool starts it: the screenshot command and its options.

#include "desktop_support.h"

#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

using desktoptest::Picture;

namespace {

// Runs the built executable through a shell and judges it from outside, by its exit status, its
// printed text and the pictures it leaves. Pillarclimb joins the command line, collects stdout and
// stderr together and hands both results back in an Outcome. The fixture gives a test its own
// temporary folder for pictures, input scripts and broken copies of the assets. Where a picture is
// examined, the status is asserted first, so that a failed run shows its own message and not an
// error about loading a file.
struct Outcome {
    int status;
    std::string output;
};

// The parts are joined without quoting, so the shell splits args at its spaces, and a path holding
// a space would fall apart into two words. prefix goes in front of the executable, which lets a
// caller set environment variables or wrap the run in another command.
Outcome Pillarclimb(const std::string& args, const std::string& assets = PILLAR_BUILT_ASSETS,
                    const std::string& prefix = "") {
    const std::string command =
        prefix + std::string(PILLARCLIMB_EXE) + " --assets " + assets + " " + args + " 2>&1";
    // The -1 lies outside the 0 to 255 of real exit codes, so a pipe that could not be opened is
    // not mistaken for an answer of the game.
    Outcome run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    // pclose waits for the command to end. The output has been read to its end by then, so the
    // child cannot be stuck writing into a full pipe.
    const int status = pclose(pipe);
    // WEXITSTATUS means something only after a normal exit; a command killed by a signal is
    // reported as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class Command : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pillar-cmd-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and the pattern
        // is a real path only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    // GoogleTest calls this after a failed ASSERT in the test body too, so the folder does not
    // outlive a failing test.
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(Command, ScreenshotWritesTheGameSceneAtTheDesignSize) {
    const auto file = dir / "start.png";
    const Outcome run = Pillarclimb("--screenshot " + file.string() + " --scene GameScene --at 1");
    ASSERT_EQ(run.status, 0) << run.output;
    const Picture p = Picture::Load(file);
    EXPECT_EQ(p.width(), 1080);
    EXPECT_EQ(p.height(), 1920);
    // The right size alone would also fit an empty picture; these two bounds ask for a scene with
    // many colours and none of them filling half of it.
    EXPECT_GT(p.DistinctColours(), 200u);
    EXPECT_LT(p.LargestColourShare(), 0.5);
}

TEST_F(Command, ScreenshotSizeTapsAndLevelAreOptions) {
    const auto file = dir / "small.png";
    // The tap list mixes a single time with a repeated run (start, step, count), and all of it
    // falls before the picture at second 6.
    const Outcome run = Pillarclimb("--screenshot " + file.string() +
                                    " --scene GameScene --at 6 --width 540 --height 960 --level 3 "
                                    "--hero 2 --taps 4.3,4.55+0.25x3");
    ASSERT_EQ(run.status, 0) << run.output;
    const Picture p = Picture::Load(file);
    EXPECT_EQ(p.width(), 540);
    EXPECT_EQ(p.height(), 960);
}

TEST_F(Command, BadOptionsAreRefusedWithAMessage) {
    struct Case {
        std::string args;
        // A fragment to be found anywhere in the output, not the whole message.
        const char* says;
    };
    // Cases that must get past the check of the file name use a path in the fixture's folder.
    // Levels 0 and 99 lie on either side of the accepted range 1 to 30.
    const Case cases[] = {
        {"--screenshot x.png --taps 4.2+0.2", "--taps"},
        {"--screenshot x.png --taps -1", "--taps"},
        {"--screenshot x.png --taps nan", "--taps: \"nan\" is not a time"},
        {"--at 3", "screenshot"},
        {"--hero 3", "hero"},
        {"--bot", "screenshot"},
        {"--screenshot " + (dir / "no-such-folder" / "x.png").string(), "there is no folder"},
        {"--screenshot " + (dir / "x.jpg").string(), "give a name ending in .png"},
        {"--screenshot " + (dir / "x.png").string() + " --level 0", "--level 0: the game has levels 1 to 30"},
        {"--screenshot " + (dir / "x.png").string() + " --level 99",
         "--level 99: the game has levels 1 to 30"},
        {"--input in.json", "screenshot"},
        {"--screenshot x.png --bot --input in.json", "--input"},
        {"--screenshot x.png --set m_LifeNum=3", "int: or str:"},
        {"--screenshot x.png --reachable 2", "--reachable"},
        {"--screenshot x.png --input /nonexistent/in.json", "cannot read"},
        {"--sdk phone", "--sdk"},
        {"--sdk-script standin.json", "add --sdk standin"},
        {"--sdk standin --sdk-script /nonexistent/standin.json", "/nonexistent/standin.json: cannot be read"},
    };
    for (const Case& c : cases) {
        const Outcome run = Pillarclimb(c.args);
        // A refused option ends with 2, while a scene or a file that fails to load ends with 1, as
        // the runs further down expect.
        EXPECT_EQ(run.status, 2) << c.args << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder")) << "no folder is made";
    // x.png was an acceptable name in the two --level cases, so its absence shows that they were
    // refused before a picture was written.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
    // A scene name passes as an option and turns out wrong only when the scene is loaded, hence
    // status 1 here.
    const Outcome missing =
        Pillarclimb("--screenshot " + (dir / "none.png").string() + " --scene NoSuchScene");
    EXPECT_EQ(missing.status, 1) << missing.output;
    EXPECT_NE(missing.output.find("NoSuchScene"), std::string::npos) << missing.output;
}

TEST_F(Command, AScreenshotOfFilesThatCannotBeLoadedFailsNamingTheFile) {
    const auto assets = dir / "assets";
    // The game is pointed at this mirror through --assets, so the broken files lie apart from the
    // built ones.
    testfiles::MirrorFolder(PILLAR_BUILT_ASSETS, assets);
    // The JSON stops after the colon: the file is there and readable, but it does not parse.
    testfiles::ReplaceFile(assets / "Resources/Actors/Branch.json", "{\"name\": ");
    const Outcome brokenTemplate =
        Pillarclimb("--screenshot " + (dir / "t.png").string() + " --scene GameScene", assets.string());
    EXPECT_EQ(brokenTemplate.status, 1) << brokenTemplate.output;
    EXPECT_NE(brokenTemplate.output.find("pillarclimb: scene 'GameScene' could not be loaded"),
              std::string::npos)
        << brokenTemplate.output;
    EXPECT_NE(brokenTemplate.output.find("Branch.json: not valid JSON"), std::string::npos)
        << brokenTemplate.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "t.png")) << "no picture of a broken run";

    // Branch.json is still broken in this mirror, yet the run has to name the level table.
    testfiles::ReplaceFile(assets / "Datas/ClimbLevelData.txt", "[1]\nId=\"1\"\n");
    const Outcome table = Pillarclimb("--screenshot " + (dir / "l.png").string(), assets.string());
    EXPECT_EQ(table.status, 1) << table.output;
    EXPECT_NE(table.output.find("ClimbLevelData.txt: the level table has 1 section(s)"), std::string::npos)
        << table.output;
}

TEST_F(Command, TheWindowShowsALevelTableThatCannotBeLoadedAndStaysOpen) {
    const auto assets = dir / "assets";
    testfiles::MirrorFolder(PILLAR_BUILT_ASSETS, assets);
    testfiles::ReplaceFile(assets / "Datas/ClimbLevelData.txt", "[1]\nId=\"1\"\n");
    // SDL's dummy video driver stands in for a display; the window runs until it is told to close.
    const Outcome run =
        Pillarclimb("--data-dir " + (dir / "data").string() + " --no-vsync --fps 20", assets.string(),
                    "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s TERM 2 ");
    // timeout ends with 124 when it had to stop the command itself, here after 2 seconds. A game
    // that gave up over the bad table would have returned a status of its own.
    EXPECT_EQ(run.status, 124) << "the game ran until it was stopped\n" << run.output;
    EXPECT_NE(run.output.find("ClimbLevelData.txt: the level table has 1 section(s)"), std::string::npos)
        << run.output;
}

TEST_F(Command, VersionIsPrinted) {
    const Outcome run = Pillarclimb("--version");
    EXPECT_EQ(run.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // output begins.
    EXPECT_EQ(run.output.rfind("pillarclimb ", 0), 0u) << run.output;
}

TEST_F(Command, ScreenshotsPresetTheGameAndPressItsButtons) {
    // A won first level, then "Next" without network: the no-network dialog over the result.
    const auto input = dir / "next.json";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the command reads it. Its press at 27 comes after the taps, which begin at 4.2
    // and last about 60 x 0.3333 = 20 seconds, and half a second before the picture at 27.5.
    std::ofstream(input) << R"([{"t": 27, "button": "btnNext"}])";
    const auto file = dir / "offline.png";
    const Outcome run = Pillarclimb("--screenshot " + file.string() +
                                    " --scene GameScene --at 27.5 --taps 4.2+0.3333x60 --reachable 0" +
                                    " --game-times 0 --set m_BananaNum=int:3 --input " + input.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const Picture p = Picture::Load(file);
    const desktoptest::Rgb dialog = p.At(540, 700); // the cream dialog above its title
    // Lower bounds on all three channels accept a light tone only, which the veiled page behind
    // the dialog would not reach.
    EXPECT_GT(dialog.r, 230);
    EXPECT_GT(dialog.g, 220);
    EXPECT_GT(dialog.b, 190);
    const desktoptest::Rgb veiled = p.At(540, 1500); // the result page's panel, behind the veil
    EXPECT_LT(veiled.r, 150);
}

TEST_F(Command, TheStandInSdkStartsWithTheGame) {
    const auto file = dir / "sdk.png";
    const Outcome run =
        Pillarclimb("--screenshot " + file.string() + " --at 0.5 --sdk standin --scene GameScene");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("platform SDK stand-in: ready"), std::string::npos) << run.output;
}

TEST_F(Command, TheLoginScenesManagerLogsInThroughTheStandInSdk) {
    const auto file = dir / "login.png";
    // No --scene is given, so the run begins at the default scene. The ready line that the
    // GameScene run above must print has to be missing here, since a second bridge would print it.
    const Outcome run = Pillarclimb("--screenshot " + file.string() + " --at 1 --sdk standin");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("OnLoginTrue"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("platform SDK stand-in: ready"), std::string::npos)
        << "one bridge: the manager's";
}

TEST_F(Command, HelpListsTheOptions) {
    const Outcome run = Pillarclimb("--help");
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--screenshot", "--at", "--level", "--hero", "--scene", "--width", "--height",
                               "--taps", "--input", "--set", "--game-times", "--reachable", "--sdk",
                               "sim"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

} // namespace
