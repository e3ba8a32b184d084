#pragma once
// The game with the desktop stand-in SDK against a server on loopback, for the tests of the SDK
// manager's start-up chain and of purchases: the configuration points at the server, the stand-in
// plays a script, the calls to the Java side are recorded and a login scene stands by.
//
//     ScriptedServer server;
//     SdkSession session(server.port);
//     session.StartManager(R"({"delay": 0})");
//     ASSERT_TRUE(session.RunUntil([&] { return session.mgr().chain() == SDKMgr::Chain::Verified; }));

#include "tests/e2e/e2e_support.h"
#include "tests/game/support/game_app.h"
#include "tests/game/support/sdk_calls.h"

#include "game/sdk/login_progress.h"
#include "game/sdk/sdk_mgr.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace e2etest {

/// A login scene that keeps what the SDK manager showed it.
class LoginSceneStandIn final : public game::LoginProgress {
public:
    LoginSceneStandIn() { RegisterLoginProgress(); }
    ~LoginSceneStandIn() override = default;
    void ShowPanel(const std::string& userid, int isInstallFacebook) override {
        panels.push_back(userid + "," + std::to_string(isInstallFacebook));
    }
    /// Every target the bar was given, in order (sampled once a frame).
    std::vector<float> targets;
    std::vector<std::string> panels;
};

class SdkSession {
public:
    explicit SdkSession(int port, const std::vector<std::pair<std::string, std::string>>& config = {});
    ~SdkSession();

    gametest::GameApp& game() { return *m_game; }
    /// The running manager; fails the test when there is none.
    game::SDKMgr& mgr();

    /// Puts the stand-in playing `script` under the bridge and adds the SDK manager, which starts
    /// the chain in the next frame.
    void StartManager(const std::string& script = R"({"delay": 0})");
    /// The bridge object alone on the stand-in, its channel open (purchases without a login).
    void StartBridge(const std::string& script = R"({"delay": 0})");
    /// The same device after the process ended: a new engine on the same preferences, the
    /// records and the configuration kept.
    void Restart();

    /// Steps frames paced in real time until `done` holds; false after `wallSeconds`.
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10);
    bool RunUntilVerified() {
        return RunUntil([&] { return mgr().chain() == game::SDKMgr::Chain::Verified; });
    }

    gametest::SdkCalls calls;
    std::unique_ptr<LoginSceneStandIn> loginScene = std::make_unique<LoginSceneStandIn>();

private:
    TempDir m_dir;
    std::unique_ptr<gametest::GameApp> m_game;
};

} // namespace e2etest
