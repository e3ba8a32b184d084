#pragma once
// The game's login scene against the real pillarclimb-server: the server in a process of its own
// with its test control, the game's configuration pointing at it, and the device's preferences
// kept across restarts. The server's copy of a player's record is read and written with requests
// signed as the game signs them.
//
//     LoginSession s;
//     s.PutRecord(R"({"BananaNum":5})");
//     s.StartLogin();
//     ASSERT_TRUE(s.RunUntilMenu());

#include "tests/e2e/e2e_support.h"
#include "tests/game/support/game_app.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {
class LoginScene;
class NetWork;
} // namespace game

namespace e2etest {

class LoginSession {
public:
    /// `gameConfig` changes the game's configuration only (a wrong key); the server keeps the
    /// development one.
    explicit LoginSession(const std::vector<std::pair<std::string, std::string>>& gameConfig = {},
                          gametest::GameAppOptions options = {});
    ~LoginSession();

    gametest::GameApp& game() { return *m_game; }
    ServerProcess& server() { return m_server.process(); }

    /// Loads the login scene (and runs its first frame).
    void StartLogin();
    /// The running login scene; fails the test when there is none.
    game::LoginScene& scene();
    /// Steps frames paced in real time until `done` holds; false after `wallSeconds`.
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10);
    /// Until the menu scene has loaded.
    bool RunUntilMenu(double wallSeconds = 10);
    /// Until no player record waits to be uploaded.
    bool RunUntilUploaded(double wallSeconds = 10);
    /// The same device after the process ended: a new engine on the same preferences.
    void Restart();

    /// POST /__test/control with these fields.
    void Control(const std::vector<std::pair<std::string, std::string>>& form);
    /// Stores `info` as the record of `user` on the server, as an upload of the game would.
    void PutRecord(const std::string& info, const std::string& user = "userXXXXX");
    /// The record the server keeps for `user`, or nothing when it keeps none.
    std::optional<nlohmann::json> Record(const std::string& user = "userXXXXX");

    static constexpr const char* kUser = "userXXXXX";

private:
    std::string Signed(const std::string& path, const std::string& data) const;

    DevServer m_server;
    std::unique_ptr<gametest::GameApp> m_game;
};

} // namespace e2etest
