// `pillarclimb` as a player or a tool starts it: the screenshot command and its options.

#include "desktop_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

using desktoptest::Picture;

namespace {

struct Outcome {
    int status;
    std::string output;
};

Outcome Pillarclimb(const std::string& args) {
    const std::string command =
        std::string(PILLARCLIMB_EXE) + " --assets " PILLAR_BUILT_ASSETS " " + args + " 2>&1";
    Outcome run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class Command : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pillar-cmd-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(Command, ScreenshotWritesTheGameSceneAtTheDesignSize) {
    const auto file = dir / "start.png";
    const Outcome run = Pillarclimb("--screenshot " + file.string() + " --at 1");
    ASSERT_EQ(run.status, 0) << run.output;
    const Picture p = Picture::Load(file);
    EXPECT_EQ(p.width(), 1080);
    EXPECT_EQ(p.height(), 1920);
    EXPECT_GT(p.DistinctColours(), 200u);
    EXPECT_LT(p.LargestColourShare(), 0.5);
}

TEST_F(Command, ScreenshotSizeTapsAndLevelAreOptions) {
    const auto file = dir / "small.png";
    const Outcome run = Pillarclimb("--screenshot " + file.string() +
                                    " --at 6 --width 540 --height 960 --level 3 "
                                    "--hero 2 --taps 4.3+0.25x4");
    ASSERT_EQ(run.status, 0) << run.output;
    const Picture p = Picture::Load(file);
    EXPECT_EQ(p.width(), 540);
    EXPECT_EQ(p.height(), 960);
}

TEST_F(Command, BadOptionsAreRefusedWithAMessage) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--screenshot x.png --taps 4.2+0.2", "--taps"},
        {"--screenshot x.png --taps -1", "--taps"},
        {"--at 3", "screenshot"},
        {"--hero 3", "hero"},
        {"--bot", "screenshot"},
        {"--sdk phone", "--sdk"},
        {"--sdk-script standin.json", "add --sdk standin"},
        {"--sdk standin --sdk-script /nonexistent/standin.json", "/nonexistent/standin.json: cannot be read"},
    };
    for (const Case& c : cases) {
        const Outcome run = Pillarclimb(c.args);
        EXPECT_EQ(run.status, 2) << c.args << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
    }
    const Outcome missing =
        Pillarclimb("--screenshot " + (dir / "none.png").string() + " --scene NoSuchScene");
    EXPECT_EQ(missing.status, 1) << missing.output;
    EXPECT_NE(missing.output.find("NoSuchScene"), std::string::npos) << missing.output;
}

TEST_F(Command, TheStandInSdkStartsWithTheGame) {
    const auto file = dir / "sdk.png";
    const Outcome run = Pillarclimb("--screenshot " + file.string() + " --at 0.5 --sdk standin");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("platform SDK stand-in: ready"), std::string::npos) << run.output;
}

TEST_F(Command, HelpListsTheOptions) {
    const Outcome run = Pillarclimb("--help");
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--screenshot", "--at", "--level", "--hero", "--scene", "--width", "--height",
                               "--taps", "--sdk", "sim"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

} // namespace
