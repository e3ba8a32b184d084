// The SDK manager's start-up chain over real JNI: the Java test activity answers as the SDK would,
// and the development server (its own process, on loopback) verifies the login.

#include "tests/e2e/e2e_support.h"
#include "tests/jvm/jvm_support.h"

#include "game/net/net_config.h"
#include "game/net/net_work.h"
#include "game/sdk/sdk_mgr.h"

#include "engine/object/game_object.h"

#include <algorithm>

using game::SDKMgr;
using jvmtest::StandIn;

namespace {

class JniStartup : public jvmtest::JvmTest {
protected:
    void SetUp() override {
        jvmtest::JvmTest::SetUp();
        const int port = e2etest::FreePort();
        const std::filesystem::path config = e2etest::WriteConfig(m_dir.path(), port);
        // In a process of its own: a server in this one would change signal handlers under the JVM.
        m_server = std::make_unique<e2etest::ServerProcess>(m_dir.path() / "server.db", config, port);
        m_server->Start();
        game::NetConfig::SetFile(config);
    }
    void TearDown() override {
        jvmtest::JvmTest::TearDown(); // the game first: its open connections would hold the server's stop
        m_server.reset();
        game::NetConfig::SetFile({});
    }

    e2etest::TempDir m_dir;
    std::unique_ptr<e2etest::ServerProcess> m_server;
};

TEST_F(JniStartup, TheChainRunsThroughJniAndTheDevelopmentServerVerifiesTheLogin) {
    StandIn java;
    java.AnswerLater("onGameReady", "SdkLife", "onSdkReady", 0);
    java.AnswerLater("init", "SdkInitCallBack", "0", 0);
    java.AnswerLater("login", "LoginCallBack",
                     R"({"statusCode":"0","userId":"jvm-user","token":"jvm-token-1234","desc":""})", 0);
    java.Returns("getBasicInfo", R"({"deviceId":"jvm-device","uniqueId":"jvm-unique","regions":"FR"})");
    java.Returns("isAppInstalled", "true");
    java.UseAsActivity();
    SDKMgr* mgr = engine::GameObject::Find("sdkBridge")->AddComponent<SDKMgr>();
    ASSERT_TRUE(StepUntil([&] { return mgr->chain() == SDKMgr::Chain::Verified; }));

    const std::vector<std::string> calls = java.Calls();
    auto called = [&](const std::string& prefix) {
        return std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(calls.at(0), "isEnableLog()");
    EXPECT_EQ(calls.at(1), "onGameReady()");
    EXPECT_EQ(calls.at(2), "init(true)");
    EXPECT_EQ(calls.at(3), "getBasicInfo()");
    EXPECT_EQ(calls.at(4), R"(getConfig("abkey_interstitial_cd", "-1"))");
    EXPECT_EQ(called("getConfig("), 24);
    EXPECT_EQ(called(R"(login("GUEST"))"), 1);
    EXPECT_EQ(called(R"(isAppInstalled("com.facebook.katana"))"), 1);
    EXPECT_EQ(called("isAppInstalled("), 1) << "Facebook is there: Lite is not asked for";
    EXPECT_EQ(called("onCreateRoleSuc("), 1);
    EXPECT_EQ(called(R"(trackEvent("effective_registration", "pc1reg"))"), 1);
    EXPECT_EQ(calls.back().rfind("onLoginServerSuc(", 0), 0u) << calls.back();
    EXPECT_NE(calls.back().find(R"("roleId":"jvm-user")"), std::string::npos);

    EXPECT_EQ(mgr->isInstallFacebook, 1);
    EXPECT_EQ(game::NetWork::Instance().DeviceId(), "jvm-device");
    EXPECT_EQ(game::NetWork::Instance().Area(), "FR");
}

} // namespace
