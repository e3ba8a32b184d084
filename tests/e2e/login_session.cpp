/*
 * Ties one real server process to one game and lets a test drive both. The constructor points the
 * game's configuration at the server before the game is built, and StartLogin has to run before
 * scene() can find anything. Control, PutRecord and Record go around the game and talk to the
 * server over HTTP, the last two with URLs from Signed.
 */
#include "tests/e2e/login_session.h"

#include "game/net/login_scene.h"
#include "game/net/net_config.h"
#include "game/net/net_work.h"
#include "game/net/request_signing.h"

#include "engine/object/game_object.h"
#include "engine/object/scene_manager.h"

#include <stdexcept>

namespace e2etest {

// The game's file lies beside the server's under another name, so replaced text never reaches the
// server's configuration.
LoginSession::LoginSession(const std::vector<std::pair<std::string, std::string>>& gameConfig,
                           gametest::GameAppOptions options) {
    game::NetConfig::SetFile(WriteConfig(m_server.dir(), m_server.port(), gameConfig, "game.toml"));
    m_game = std::make_unique<gametest::GameApp>(options);
}

LoginSession::~LoginSession() {
    m_game.reset();
}

void LoginSession::StartLogin() {
    engine::SceneManager::LoadScene("Login");
    m_game->app().Step();
}

// The reference ends with the scene. A RunUntil condition that calls this throws once the menu has
// replaced the login.
game::LoginScene& LoginSession::scene() {
    engine::GameObject* obj = engine::GameObject::Find("Login");
    game::LoginScene* scene = obj ? obj->GetComponent<game::LoginScene>() : nullptr;
    if (!scene) throw std::logic_error("no login scene runs");
    return *scene;
}

bool LoginSession::RunUntil(const std::function<bool()>& done, double wallSeconds) {
    return e2etest::RunUntil(m_game->app(), done, wallSeconds);
}

bool LoginSession::RunUntilMenu(double wallSeconds) {
    return RunUntil([] { return engine::SceneManager::GetActiveSceneName() == "MainMenu"; }, wallSeconds);
}

// An empty queue also satisfies this when nothing was ever queued, so it proves an upload only
// after one was waiting.
bool LoginSession::RunUntilUploaded(double wallSeconds) {
    return RunUntil([] { return game::NetWork::Instance().m_queues.m_ReportGameInfoData.empty(); },
                    wallSeconds);
}

void LoginSession::Restart() {
    m_game->Restart();
}

void LoginSession::Control(const std::vector<std::pair<std::string, std::string>>& form) {
    if (server().Post("/__test/control", form) != R"({"status":1})")
        throw std::runtime_error("the server's test control refused the request");
}

// Uses the key from the server's configuration, so records stay reachable when the game was given
// a wrong one.
std::string LoginSession::Signed(const std::string& path, const std::string& data) const {
    const std::string key = game::NetConfig::Load(m_server.config()).selected().key;
    return game::RequestSigning::SignedUrl(path, 10, game::RequestSigning::Stamp(), data, key);
}

void LoginSession::PutRecord(const std::string& info, const std::string& user) {
    const std::string reply =
        server().Get(Signed("/Api/GeneralClientServer/playerInfoReport", "userId=" + user + "&info=" + info));
    if (reply != R"({"status":1})") throw std::runtime_error("the server did not store the record: " + reply);
}

// The record is JSON text inside the JSON reply, hence the second parse. A status other than 1
// gives nothing; an empty reply throws in the first parse.
std::optional<nlohmann::json> LoginSession::Record(const std::string& user) {
    const std::string reply =
        server().Get(Signed("/Api/GeneralClientServer/getPlayerInfo", "userId=" + user));
    const nlohmann::json j = nlohmann::json::parse(reply);
    if (j.at("status") != 1) return std::nullopt;
    return nlohmann::json::parse(j.at("data").at("info").get<std::string>());
}

} // namespace e2etest
