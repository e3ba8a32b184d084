// NetWork without a server: signed URLs and their encoding, the environment switch, masked log
// URLs, the first-battle marker, the focus reports, and the report queues kept across restarts.
// (Replies, retries and a real server are in tests/e2e.)

#include "tests/game/support/game_app.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/data/stored_values.h"
#include "game/net/net_config.h"
#include "game/net/net_work.h"
#include "game/net/secret_mask.h"

#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include <fstream>

using game::DateTime;
using game::LoginType;
using game::NetWork;
using gametest::GameApp;

namespace {

// A configuration whose servers refuse every connection (port 1 of loopback).
class NetConfigFile {
public:
    // Writes the file and makes it the active configuration for as long as the object lives. The
    // tests declare it before GameApp, so it is in place when the game starts and is destroyed
    // only after the game.
    explicit NetConfigFile(bool test = true) {
        // The process id keeps test processes that run side by side from overwriting each other's
        // file.
        m_file =
            std::filesystem::temp_directory_path() / ("pc-net-test-" + std::to_string(::getpid()) + ".toml");
        std::ofstream out(m_file);
        out << "test = " << (test ? "true" : "false") << "\nport = 1\n";
        for (const char* env : {"test", "production"}) {
            const std::string host = std::string("http://127.0.0.1:{port}/") + env;
            out << "[servers." << env << "]\n"
                << "url = \"" << host << "/log/Api/\"\n"
                << "urlinfo = \"" << host << "/info/Api/\"\n"
                << "url_Verify_Login = \"" << host << "/User/Login\"\n"
                << "url_order = \"" << host << "/Pay/order\"\n"
                << "url_Pay = \"" << host << "/sdk/Pay/checkOrder/g/" << (env[0] == 't' ? 2 : 3) << "\"\n"
                << "key = \"" << (env[0] == 't' ? "TestKey12345" : "ProdKey%6789") << "\"\n"
                << "pay_key = \"" << (env[0] == 't' ? std::string(32, 'T') : std::string(32, 'P')) << "\"\n";
        }
        // Closed by hand so that the whole text is on disk before the configuration is pointed at
        // it.
        out.close();
        game::NetConfig::SetFile(m_file);
    }
    ~NetConfigFile() {
        // The path is withdrawn before the file goes, so the configuration never names a deleted
        // file.
        game::NetConfig::SetFile({});
        std::filesystem::remove(m_file);
    }

private:
    std::filesystem::path m_file;
};

// The value of `key` in a parameter text ("…&step=7&outTime=300").
std::string Param(const std::string& data, const std::string& key) {
    // The & put before both texts makes the first parameter match like the others and keeps a key
    // from matching the end of a longer one. It also moves the hit by one, which makes up for the
    // & in the pattern. In "a=1&step=7" the hit is at 4, and 4 + 4 + 1 = 9 is the index of the 7.
    const size_t at = ("&" + data).find("&" + key + "=");
    // Tells a missing parameter from one with an empty value.
    if (at == std::string::npos) return "(none)";
    const size_t start = at + key.size() + 1;
    // For the last parameter find returns npos. The length is then far too large, and substr cuts
    // it to the end of the text.
    return data.substr(start, data.find('&', start) - start);
}

// Reads the steps back out of the stored parameter texts, in queue order. An entry without a step
// gives "(none)", on which stoi throws, so a malformed report fails the test.
std::vector<LoginType> QueuedSteps(const NetWork& net) {
    std::vector<LoginType> steps;
    for (const auto& q : net.m_queues.m_ReportLoginArgs)
        steps.push_back(static_cast<LoginType>(std::stoi(Param(q.data, "step"))));
    return steps;
}

// The signature covers "userId=42" as it is, while the query carries userId%3d42. Signing the
// encoded text would give another digest.
TEST(NetWorkSigning, SignsTheRawTextAndEncodesItInTheQuery) {
    NetConfigFile config;
    GameApp game;
    NetWork& net = NetWork::Instance();
    const std::string url = net._url_getPlayerInfo;
    EXPECT_EQ(url, "http://127.0.0.1:1/test/info/Api/GeneralClientServer/getPlayerInfo");
    EXPECT_EQ(net.GetUrl(url, "1700000000", "userId=42"),
              url + "?g=10&time=1700000000&data=userId%3d42&sign=" +
                  NetWork::GetSign("userId=42", "1700000000", "TestKey12345"));
    // The signature: lowercase MD5 of data, time and key, joined.
    EXPECT_EQ(NetWork::GetSign("userId=42", "1700000000", "pc-dev!Test1"),
              "c87e4d026e505ba3b21e57e44bb5efaa");
}

// The escapes are in lowercase hex. The tilde and the apostrophe are escaped, while ! * ( ) stay
// as they are, so a general-purpose encoder may not give the same text. Characters beyond ASCII
// are escaped byte by byte, three escapes for the three-byte one here.
TEST(NetWorkSigning, EncodesSpacesAsPlusAndEveryOtherByteButTheUnreservedOnes) {
    struct Case {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"a b=c", "a+b%3dc"},
        {"AZaz09-_.!*()", "AZaz09-_.!*()"},
        {"&\"{}:~'/?%+", "%26%22%7b%7d%3a%7e%27%2f%3f%25%2b"},
        {"\xE4\xBD\xA0", "%e4%bd%a0"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NetWork::UrlEncode(c.text), c.encoded) << c.text;
}

// The login step and the death log are built on the log base, the player report on the info base.
// The pay and login-check URLs are used as configured, with no path added.
TEST(NetWorkSigning, TheSwitchSelectsEveryProductionValue) {
    NetConfigFile config(/*test=*/false);
    GameApp game;
    NetWork& net = NetWork::Instance();
    // The key holds a percent sign followed by digits and must come through undecoded.
    EXPECT_EQ(net._key, "ProdKey%6789");
    EXPECT_EQ(net._payKey, std::string(32, 'P'));
    EXPECT_EQ(net._url_login, "http://127.0.0.1:1/production/log/Api/GeneralClientServer/loginStepLog");
    EXPECT_EQ(net._url_playerDieLog,
              "http://127.0.0.1:1/production/log/Api/pelvaroClientServer/playerDieLog");
    EXPECT_EQ(net._url_playerInfoReport,
              "http://127.0.0.1:1/production/info/Api/GeneralClientServer/playerInfoReport");
    EXPECT_EQ(net._url_Pay, "http://127.0.0.1:1/production/sdk/Pay/checkOrder/g/3");
    EXPECT_EQ(net._url_Verify_Login, "http://127.0.0.1:1/production/User/Login");
}

// The encoded token is SECRET%26to%3dken. A mask that hid only the text up to the next %26 would
// leave "to=ken" in the log, so the whole token has to be known beforehand.
TEST(NetWorkSigning, LoggedUrlsHideTheLoginTokenAndTheSignature) {
    NetConfigFile config;
    GameApp game;
    NetWork& net = NetWork::Instance();
    // A token holding the separators of the parameter text: only its own value is hidden.
    net.VerifyLogin("SECRET&to=ken", 2, "5", nullptr);
    const std::string url =
        net.GetUrl(net._url_Verify_Login, "1700000000", "sid=SECRET&to=ken&pf_id=2&channel_id=5");
    const std::string masked = NetWork::MaskUrl(url);
    EXPECT_EQ(masked.find("SECRET"), std::string::npos) << masked;
    EXPECT_EQ(masked.find("ken"), std::string::npos) << masked;
    EXPECT_EQ(masked, net._url_Verify_Login +
                          "?g=10&time=1700000000&data=sid%3d***%26pf_id%3d2%26channel_id%3d5&sign=***");
    // A parameter that merely ends in "sid" keeps its value.
    EXPECT_NE(NetWork::MaskUrl(net.GetUrl("http://h/x", "1", "uuid=abc&userId=u")).find("uuid%3dabc"),
              std::string::npos);
    // The list of secrets is shared by the whole process. Emptying it keeps this token from being
    // masked in later tests.
    game::SecretMask::Clear();
}

// Two things are kept on disk: the marker that the first battle has been reported, and the
// unconfirmed report itself. After a restart the report comes back, and the marker keeps a further
// battle from adding another.
TEST(NetWorkReports, TheFirstBattleIsQueuedOncePerInstallation) {
    NetConfigFile config;
    GameApp game;
    NetWork& net = NetWork::Instance();
    game->Step(); // NetWork starts and registers its observers
    game::Dispatcher::Instance().Notify("TouchController");
    game::Dispatcher::Instance().Notify("TouchController");
    EXPECT_EQ(QueuedSteps(net), (std::vector<LoginType>{LoginType::FirstBattle}));
    EXPECT_EQ(engine::Prefs::GetInt(NetWork::kFirstBattleKey), 1);

    game.Restart();
    NetWork& again = NetWork::Instance();
    game->Step();
    // The queue is not empty after the restart, so the test compares with its size before the
    // event and not with zero.
    const size_t before = again.m_queues.m_ReportLoginArgs.size(); // the unconfirmed step, reloaded
    game::Dispatcher::Instance().Notify("TouchController");
    EXPECT_EQ(again.m_queues.m_ReportLoginArgs.size(), before);
}

// The clock runs from 12:00. The first absence ends at 12:05, the second lasts from 12:05 to
// 12:17. CutBack comes with both returns and after the other step; which other step it is depends
// on the time since the app and the game were last reported open.
TEST(NetWorkReports, RegainingFocusQueuesOpenAppOpenGameAndCutBack) {
    NetConfigFile config;
    GameApp game;
    const DateTime t0 = DateTime::FromLocal(2024, 5, 1, 12, 0, 0);
    game.SetLocalTime(t0);
    // Both times are stored before NetWork is first used, so the steps below are reckoned from a
    // known noon.
    game::StoredValues::SetDateTime(NetWork::kOpenAppTimeKey, t0);
    game::StoredValues::SetDateTime(NetWork::kOpenGameTimeKey, t0);
    NetWork& net = NetWork::Instance();
    game->Step();

    net.OnApplicationFocus(false);
    game.SetLocalTime(t0.AddSeconds(5 * 60));
    net.OnApplicationFocus(true); // 5 minutes: no OpenApp; minutes part 5: OpenGame
    EXPECT_EQ(QueuedSteps(net), (std::vector<LoginType>{LoginType::OpenGame, LoginType::CutBack}));
    // The length of the absence in seconds: 5 * 60.
    EXPECT_EQ(Param(net.m_queues.m_ReportLoginArgs.back().data, "outTime"), "300");

    net.OnApplicationFocus(false);
    game.SetLocalTime(t0.AddSeconds(5 * 60 + 12 * 60));
    net.OnApplicationFocus(true); // 17 minutes since the app open, 12 since the game open
    // Nothing has been confirmed, so the first two steps are still at the front of the list.
    EXPECT_EQ(QueuedSteps(net), (std::vector<LoginType>{LoginType::OpenGame, LoginType::CutBack,
                                                        LoginType::OpenApp, LoginType::CutBack}));
    // Reporting OpenApp also moves the stored time on to 12:17. Were nothing stored, the default
    // DateTime() would come back and fail the comparison.
    EXPECT_EQ(game::StoredValues::GetDateTime(NetWork::kOpenAppTimeKey, DateTime()), t0.AddSeconds(17 * 60));
}

// With no recorded loss of focus the absence has no real start. 2147483647 seconds are about 68
// years, so counting from a date further back than that reaches the limit, and the value must be
// cut and not wrap around.
TEST(NetWorkReports, AFocusGainWithoutALossReportsTheLargestTimer) {
    NetConfigFile config;
    GameApp game;
    NetWork& net = NetWork::Instance();
    net.OnApplicationFocus(true);
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // queued.
    ASSERT_FALSE(QueuedSteps(net).empty());
    EXPECT_EQ(QueuedSteps(net).back(), LoginType::CutBack);
    // Counted from the zero date, and cut to the largest 32-bit value.
    EXPECT_EQ(Param(net.m_queues.m_ReportLoginArgs.back().data, "outTime"), "2147483647");
}

// Focus is lost at 12:00. At 12:10 nothing is due yet, at 12:11 the close is queued, and at
// 13:10:30 it must not be queued again during the same absence.
TEST(NetWorkReports, ElevenMinutesAwayQueueOneCloseGameAndSeventyStillOne) {
    NetConfigFile config;
    GameApp game;
    const DateTime t0 = DateTime::FromLocal(2024, 5, 1, 12, 0, 0);
    game.SetLocalTime(t0);
    NetWork& net = NetWork::Instance();
    game->Step();
    net.OnApplicationFocus(false);
    game.SetLocalTime(t0.AddSeconds(10 * 60));
    // The absence is checked as frames run, so moving the clock alone queues nothing.
    game->Step(2);
    EXPECT_TRUE(QueuedSteps(net).empty());
    game.SetLocalTime(t0.AddSeconds(11 * 60));
    game->Step(2);
    game.SetLocalTime(t0.AddSeconds(70 * 60 + 30));
    game->Step(2);
    EXPECT_EQ(QueuedSteps(net), (std::vector<LoginType>{LoginType::CloseGame}));
}

// Login steps, level logs and game reports wait in three separate queues. One event of each kind
// goes in, and all three queues must be read back after the restart.
TEST(NetWorkQueues, UnconfirmedReportsComeBackInOrderAfterARestart) {
    NetConfigFile config;
    GameApp game;
    // NetWork has to exist and have run a frame before the events are sent. Until then it has no
    // observers, and the events would go unheard.
    NetWork::Instance();
    game->Step();
    // Makes new arguments for each event, so the two queued steps share no object.
    auto login = [](LoginType t) {
        auto a = std::make_shared<game::LoginArgs>();
        a->loginType = t;
        game::Dispatcher::Instance().Notify("LOGIN", a);
    };
    login(LoginType::OpenApp);
    login(LoginType::SelectBoy);
    auto level = std::make_shared<game::LevelArgs>();
    level->levelid = 3;
    level->levelType = 2;
    level->high = "12.5";
    game::Dispatcher::Instance().Notify("PlayLevel", level);
    level->levelid = 99; // the queued report is a snapshot of the event
    game::Dispatcher::Instance().Notify("Report");
    game->Step(6); // every send fails: nothing listens on port 1

    game.Restart();
    NetWork& net = NetWork::Instance();
    EXPECT_EQ(QueuedSteps(net), (std::vector<LoginType>{LoginType::OpenApp, LoginType::SelectBoy}));
    ASSERT_EQ(net.m_queues.m_ReportLevelLog.size(), 1u);
    // 3 and not 99: the report was written out as text when the event came, before the shared
    // arguments were changed.
    EXPECT_EQ(Param(net.m_queues.m_ReportLevelLog[0].data, "checkpointId"), "3");
    EXPECT_EQ(Param(net.m_queues.m_ReportLevelLog[0].data, "attr"), "12.5");
    EXPECT_EQ(net.m_queues.m_ReportGameInfoData.size(), 1u);
}

} // namespace

namespace {

// The identity is written into a report when it is queued, not when it is sent. Otherwise steps of
// player-A would reach the server under player-B's name after a change of account.
TEST(NetWorkQueues, AQueuedReportKeepsTheIdentityOfItsMomentAcrossALoginAndARestart) {
    NetConfigFile config;
    GameApp game;
    NetWork& net = NetWork::Instance();
    net.SetUserID("player-A");
    net.SetUniqueId("uu-A");
    net.SetDeviceId("dev-A");
    net.SetAbTest("B");
    game->Step();
    auto login = std::make_shared<game::LoginArgs>();
    login->loginType = LoginType::OpenApp;
    game::Dispatcher::Instance().Notify("LOGIN", login);
    game::Dispatcher::Instance().Notify("PlayLevel", std::make_shared<game::LevelArgs>());
    game::Dispatcher::Instance().Notify("Report");
    // Another player logs in before anything was confirmed.
    net.SetUserID("player-B");
    // The groups cross over, B with player-A and A with player-B, so a report that mixed old and
    // new values would show.
    net.SetAbTest("A");
    game->Step(6);

    game.Restart();
    // The restarted NetWork is given no identity here, so the values below have to come from the
    // stored texts.
    const game::ReportQueues& queues = NetWork::Instance().m_queues;
    ASSERT_EQ(queues.m_ReportLoginArgs.size(), 1u);
    const std::string& step = queues.m_ReportLoginArgs[0].data;
    EXPECT_EQ(Param(step, "userId"), "player-A");
    EXPECT_EQ(Param(step, "uuid"), "uu-A");
    EXPECT_EQ(Param(step, "device"), "dev-A");
    EXPECT_EQ(Param(step, "abTest"), "B");
    EXPECT_EQ(Param(step, "batch"), "1"); // the first launch of the day, though this is the second
    ASSERT_EQ(queues.m_ReportLevelLog.size(), 1u);
    EXPECT_EQ(Param(queues.m_ReportLevelLog[0].data, "userId"), "player-A");
    EXPECT_EQ(Param(queues.m_ReportLevelLog[0].data, "abTest"), "B");
    ASSERT_EQ(queues.m_ReportGameInfoData.size(), 1u);
    // Only the beginning is compared: the player's id and then the start of the JSON text, whose
    // remaining content is of no interest here.
    EXPECT_EQ(queues.m_ReportGameInfoData[0].data.rfind("userId=player-A&info={\"DeviceID\":", 0), 0u)
        << queues.m_ReportGameInfoData[0].data;
}

} // namespace
