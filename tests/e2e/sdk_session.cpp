/*
 * Builds a game against a server on loopback and feeds it a scripted SDK. The constructor writes
 * the configuration before it creates the game, and each start call installs the scripted channel
 * before it adds the component that goes with it. Tests then step frames through RunUntil, which
 * also samples the login scene's bar.
 */
#include "tests/e2e/sdk_session.h"

#include "game/net/net_config.h"
#include "game/sdk/sdk_bridge.h"
#include "game/sdk/standin_channel.h"

#include "engine/object/game_object.h"

#include <gtest/gtest.h>

namespace e2etest {

namespace {

void UseStandIn(const std::string& script) {
    game::AndroidSDKBridge::UseChannel(
        std::make_unique<game::StandInChannel>(game::StandInScript::Parse(script, "test script")));
}

} // namespace

SdkSession::SdkSession(int port, const std::vector<std::pair<std::string, std::string>>& config) {
    game::NetConfig::SetFile(WriteConfig(m_dir.path(), port, config));
    m_game = std::make_unique<gametest::GameApp>();
}

SdkSession::~SdkSession() {
    m_game.reset();
    game::NetConfig::SetFile({});
}

game::SDKMgr& SdkSession::mgr() {
    if (!game::SDKMgr::Instacne) throw std::logic_error("no SDK manager runs");
    return *game::SDKMgr::Instacne;
}

void SdkSession::StartManager(const std::string& script) {
    UseStandIn(script);
    engine::GameObject::Create("SDKMgr")->AddComponent<game::SDKMgr>();
}

void SdkSession::StartBridge(const std::string& script) {
    UseStandIn(script);
    engine::GameObject::Create("SDKBridge")->AddComponent<game::SDKBridge>();
    m_game->app().Step();
    game::AndroidSDKBridge::Channel().Open();
}

void SdkSession::Restart() {
    m_game->Restart();
}

bool SdkSession::RunUntil(const std::function<bool()>& done, double wallSeconds) {
    return e2etest::RunUntil(
        m_game->app(),
        [&] {
            // Sampled before done is asked, so the target that ends the wait is kept too. A value
            // equal to the last one is skipped: 0.15, 0.15, 0.3 is kept as 0.15, 0.3.
            if (loginScene &&
                (loginScene->targets.empty() || loginScene->targets.back() != loginScene->target))
                loginScene->targets.push_back(loginScene->target);
            return done();
        },
        wallSeconds);
}

} // namespace e2etest
