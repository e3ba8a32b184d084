// scripts/play as a player runs it (on this build; each session pictured offscreen, so no display
// is needed): the game starts at the login scene against the development server the script
// starts, reaches the menu, and a banana earned there is on the server and on the device at the
// next start, which reads it back.

#include "tests/e2e/e2e_support.h"
#include "tests/sim/sim_support.h"

#include "game/net/net_config.h"
#include "game/net/request_signing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

const std::filesystem::path kBuild = std::filesystem::path(PILLARCLIMB_SERVER).parent_path().parent_path();

class PlayScript : public ::testing::Test {
protected:
    // One session of scripts/play with these options; its exit status.
    int Play(const std::string& options) {
        const std::string command =
            "XDG_DATA_HOME='" + m_home.path().string() + "' SDL_AUDIODRIVER=dummy PILLAR_BUILD='" +
            kBuild.string() + "' '" + PILLAR_SOURCE_DIR + "/scripts/play' --data-dir '" + Data().string() +
            "' " + options + " >>'" + (m_home.path() / "play.log").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::path Data() const { return m_home.path() / "pillarclimb"; }
    std::string Log() const {
        std::ifstream in(m_home.path() / "play.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    e2etest::TempDir m_home;
};

TEST_F(PlayScript, ProgressOfOneSessionIsOnTheServerAndOnTheDeviceAtTheNextStart) {
    const std::string press =
        simtest::InputFile("play_banana.json", R"([{"t": 2.5, "button": "btnBanana"}])");
    ASSERT_EQ(
        Play("--screenshot '" + (m_home.path() / "first.png").string() + "' --at 4 --input '" + press + "'"),
        0)
        << Log();
    ASSERT_EQ(Play("--screenshot '" + (m_home.path() / "second.png").string() + "' --at 3"), 0) << Log();

    // The device keeps the banana.
    const simtest::SimRun device =
        simtest::Sim({"--scene", "Empty", "--frames", "1", "--data-dir", Data().string()});
    ASSERT_EQ(device.status, 0) << device.errors;
    EXPECT_EQ(device.final()["bananas"], 1);

    // The server the script ran keeps it too, and both sessions went on from the login to the menu.
    const int port = e2etest::FreePort();
    const auto config = e2etest::WriteConfig(m_home.path(), port);
    e2etest::ServerProcess server(Data() / "server.db", config, port);
    server.Start();
    const std::string read = game::RequestSigning::SignedUrl(
        "/Api/GeneralClientServer/getPlayerInfo", 10, game::RequestSigning::Stamp(), "userId=userXXXXX",
        game::NetConfig::Load(config).selected().key);
    const nlohmann::json reply = nlohmann::json::parse(server.Get(read));
    ASSERT_EQ(reply["status"], 1) << reply;
    EXPECT_EQ(nlohmann::json::parse(reply["data"]["info"].get<std::string>())["BananaNum"], 1);
    // Each session's menu reported its first hero shown, the second as the day's second launch.
    std::vector<std::string> menus;
    for (const auto& r : nlohmann::json::parse(server.Reports("loginStepLog")))
        if (r["params"]["step"] == "4") menus.push_back(r["params"]["batch"]);
    EXPECT_EQ(menus, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(nlohmann::json::parse(server.Reports("itemGetLog")).size(), 1u) << "the banana, reported once";
}

} // namespace
