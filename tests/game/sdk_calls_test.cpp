// The SDK bridge's calls: what the Java side is sent for the operations with a rule of their own,
// the log lines forwarded to it, the defaults when a call cannot be made, and the subscription
// test. (Every operation's Java method and arguments are checked against a real JVM in
// tests/jvm.)

#include "tests/game/support/game_app.h"
#include "tests/game/support/recording_channel.h"

#include "game/sdk/sdk_bridge.h"

#include "engine/object/game_object.h"
#include "engine/ui/screen_capture.h"

#include <gtest/gtest.h>

#include <functional>

using game::SDKBridge;
using gametest::GameApp;
using gametest::RecordingChannel;

namespace {

// Drives SDKBridge with a RecordingChannel in place of the Java side and compares the recorded
// calls as text, so argument order, JSON key order and number formatting all count. A test creates
// a GameApp, usually installs the channel after it, sets the channel's prepared results or failing
// methods, makes the call and reads java.calls. The bridge keeps static state, such as its log
// flag, which is why the larger case tables build a new GameApp and channel for each case. The
// screenshot tests run the other way: the request ends up in ScreenCapture's queue and the test
// itself reports the outcome.
TEST(SdkCalls, ABannerGoesToTheTopForPosition0AndToTheBottomForAnyOther) {
    // Position 2 would catch a rule that sends only 1 to the bottom, and -1 would catch one that
    // sends everything up to 0 to the top.
    const std::pair<int, const char*> cases[] = {{0, "48"}, {1, "80"}, {2, "80"}, {-1, "80"}};
    for (auto [position, gravity] : cases) {
        GameApp game;
        RecordingChannel& java = RecordingChannel::Install();
        SDKBridge::CreateBanner("banner_main", position, {});
        EXPECT_EQ(java.calls,
                  std::vector<std::string>{std::string(R"(createBanner("banner_main", )") + gravity + ")"});
    }
}

// An absent optional keeps its key and is sent as a JSON null, neither left out nor turned into an
// empty text. The recorder puts quotes round a text argument without escaping the quotes inside
// it, which is why the expected strings look unbalanced.
TEST(SdkCalls, AFacebookShareSendsOneObjectWithAnAbsentTextAsNull) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install();
    SDKBridge::ShareWithFb("https://example.org/pillar", std::nullopt, {});
    SDKBridge::ShareWithFb(std::nullopt, "/data/fbShareImage.png", {});
    EXPECT_EQ(java.calls,
              (std::vector<std::string>{
                  R"(share("{"sharePlatform":"FB","shareUrl":"https://example.org/pillar","imgPath":null}"))",
                  R"(share("{"sharePlatform":"FB","shareUrl":null,"imgPath":"/data/fbShareImage.png"}"))"}));
}

// Each case runs twice: with log lines on, where the whole call list must match in order, and
// after a Reset, where only the absence of velorLog calls is checked.
TEST(SdkCalls, EachOperationSendsItsLogLineFirstWhenTheJavaSideAsksForThem) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> expected;
    };
    // SetUserProperty expects no log line even with logging on. IsSubscribed expects none here
    // because no orders were prepared; with orders its lines quote the Java answer, so they can
    // only follow the call. Login gets a do-nothing callback because an empty one is refused
    // before Java is called.
    const std::vector<Case> cases = {
        {"RateUs", [] { SDKBridge::RateUs(); }, {R"(velorLog("RateUs"))", "rateUs()"}},
        {"Pay",
         [] { SDKBridge::Pay("gem", 0.99f, "USD", "o1", "x", {}); },
         {R"(velorLog("StartPay"))", R"(startPay("gem", "0.99", "USD", "o1", "x"))"}},
        {"InitSdk",
         [] { SDKBridge::InitSdk([](bool) {}, true); },
         {R"(velorLog("InitSdk mustInitSuccess:True"))", "init(true)"}},
        {"Login",
         [] { SDKBridge::Login([](bool, auto&, auto&, auto&) {}, game::PlatformDef::GUEST); },
         {R"(velorLog("Login platform:GUEST"))", R"(login("GUEST"))"}},
        {"GetBasicInfo",
         [] { SDKBridge::GetBasicInfo(); },
         {R"(velorLog("GetBasicInfo"))", "getBasicInfo()"}},
        {"ShowWebDialog",
         [] { SDKBridge::ShowWebDialog("https://u", "e.html"); },
         {R"(velorLog("url:https://u errorPage:e.html"))", R"(showWebDialog("https://u", "e.html"))"}},
        {"IsNetworkContected",
         [] { SDKBridge::IsNetworkContected(); },
         {R"(velorLog("IsNetworkContected"))", "isNetworkConnected()"}},
        {"SetUserProperty",
         [] {
             SDKBridge::SetUserProperty({{"vip", "1"}});
         },
         {R"(setUserProperty("{"vip":"1"}"))"}},
        {"IsSubscribed", [] { SDKBridge::IsSubscribed("vip"); }, {"getVerifiedSubsOrders()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameApp game;
        RecordingChannel& java = RecordingChannel::Install();
        // Set directly here; in a normal start InitBridge fills this flag from the Java side's
        // isEnableLog answer.
        game::AndroidSDKBridge::isEnableLog = true;
        c.call();
        EXPECT_EQ(java.calls, c.expected);

        // Reset turns the log flag off again, which the second half depends on. From here on only
        // the new channel, quiet, is looked at.
        game::AndroidSDKBridge::Reset();
        RecordingChannel& quiet = RecordingChannel::Install();
        c.call();
        EXPECT_TRUE(quiet.CallsOf("velorLog").empty()) << "no log lines unless the Java side asked for them";
    }
}

// With a closed channel nothing is recorded, and each call falls back to a value of its own kind:
// 0, an empty text, false, no value, or for GetConfig the default that the caller passed in.
TEST(SdkCalls, ACallBeforeTheChannelIsOpenReturnsItsDefaultWithALogLine) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install(/*open=*/false);
    EXPECT_EQ(SDKBridge::GetFlavors(), 0);
    EXPECT_EQ(SDKBridge::GetSdkEnvironment(), "");
    EXPECT_FALSE(SDKBridge::IsAppInstalled("com.facebook.katana"));
    EXPECT_EQ(SDKBridge::GetConfig("abkey_game_hour", "-1"), "-1");
    EXPECT_FALSE(SDKBridge::GetBasicInfo());
    SDKBridge::ShowRewardedVideo("reward_continue", {});
    EXPECT_TRUE(java.calls.empty());
    // Six calls were made above and each leaves one line. ShowRewardedVideo returns nothing, so
    // for that call the log line is the only sign.
    EXPECT_EQ(game.CountLogs("before the SDK channel is open"), 6);
}

// Unlike the closed channel, the channel here is open and the named Java methods fail one by one.
// A failure must stay inside its own call.
TEST(SdkCalls, AFailedJavaCallGivesTheCallsDefaultAndLaterCallsWork) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install();
    java.failing = {"getConfig", "getFlavors", "getBasicInfo"};
    // This method is not in the failing set. It is called last, so getting "release" back shows
    // that three failures in a row did not close or upset the channel.
    java.results["getSdkEnvironment"] = std::string("release");
    EXPECT_EQ(SDKBridge::GetConfig("interstitial_cd", "10"), "10");
    EXPECT_EQ(SDKBridge::GetFlavors(), 0);
    EXPECT_FALSE(SDKBridge::GetBasicInfo());
    EXPECT_EQ(SDKBridge::GetSdkEnvironment(), "release");
}

// The first order whose productCode matches decides, and later orders for the same product are not
// consulted.
TEST(SdkCalls, TheSubscriptionTestReturnsTheFirstMatchingOrdersEffect) {
    // With vip false followed by vip true the answer is false, since the first match wins. An
    // order for another product and the bare 7 are skipped, so the vip order after them still
    // counts. isEffect must be a JSON true: the text "true" or a missing member gives false. Blank
    // text, broken JSON and an object in place of the list also give false.
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"  ", false},
        {"not json", false},
        {R"({"productCode":"vip","isEffect":true})", false},
        {"[]", false},
        {R"([{"productCode":"vip","isEffect":false},{"productCode":"vip","isEffect":true}])", false},
        {R"([{"productCode":"other","isEffect":true},{"productCode":"vip","isEffect":true}])", true},
        {R"([7,{"productCode":"vip","isEffect":true}])", true},
        {R"([{"productCode":"vip","isEffect":"true"}])", false},
        {R"([{"productCode":"vip"}])", false},
    };
    for (auto [orders, subscribed] : cases) {
        SCOPED_TRACE(orders);
        GameApp game;
        RecordingChannel& java = RecordingChannel::Install();
        java.results["getVerifiedSubsOrders"] = std::string(orders);
        EXPECT_EQ(SDKBridge::IsSubscribed("vip"), subscribed);
    }
}

// Neither order is for vip, yet the count is 2: it is the length of the list, not the number of
// matches. The raw text is logged before the count.
TEST(SdkCalls, TheSubscriptionTestLogsTheOrdersAndTheirCount) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install();
    game::AndroidSDKBridge::isEnableLog = true;
    java.results["getVerifiedSubsOrders"] = std::string(R"([{"productCode":"a"},{"productCode":"b"}])");
    SDKBridge::IsSubscribed("vip");
    EXPECT_EQ(java.CallsOf("velorLog"),
              (std::vector<std::string>{R"(velorLog("ordersJson:[{"productCode":"a"},{"productCode":"b"}]"))",
                                        R"(velorLog("IsSubscribed->count:2"))"}));
}

TEST(SdkCalls, TheBasicInformationIsReadByMemberNameAndIsNoneForBlankText) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install();
    // One answer covers the lenient cases. gameId arrives as the text "12" and is read as the
    // number 12, a null model and a list for language both become empty text, and the unknown
    // member extra is ignored.
    java.results["getBasicInfo"] =
        std::string(R"({"deviceId":"d-1","uniqueId":"u-1","abTestFlag":"B","regions":"CN","gameId":"12",)"
                    R"("screenWidth":1080,"model":null,"language":["en"],"extra":1})");
    const std::optional<game::BasicInfo> info = SDKBridge::GetBasicInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->deviceId, "d-1");
    EXPECT_EQ(info->uniqueId, "u-1");
    EXPECT_EQ(info->abTestFlag, "B");
    EXPECT_EQ(info->regions, "CN");
    EXPECT_EQ(info->gameId, 12);
    EXPECT_EQ(info->screenWidth, 1080);
    EXPECT_EQ(info->model, "");
    EXPECT_EQ(info->language, "");
    // A single member of the wrong type only empties that field, but an answer that is blank, not
    // an object or not parseable yields no BasicInfo at all.
    for (const char* none : {"", " \n", "[1]", "{broken"}) {
        java.results["getBasicInfo"] = std::string(none);
        EXPECT_FALSE(SDKBridge::GetBasicInfo()) << none;
    }
}

// Only four fields are set, yet all twenty are sent, the others as empty text or 0, so the Java
// side can count on every key being there.
TEST(SdkCalls, TheRoleIsSentAsOneObjectWithEveryFieldAndTheAmountAsShortText) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install();
    game::GameRoleInfo role;
    role.serverId = "1";
    role.roleId = "p-7";
    role.roleLevel = 1;
    role.loginTime = 1700000000;
    SDKBridge::OnLoginServerSuc(role);
    EXPECT_EQ(
        java.calls.at(0),
        R"(onLoginServerSuc("{"serverId":"1","serverName":"","platformUId":"","roleId":"p-7","roleName":"",)"
        R"("roleLevel":1,"vipLevel":0,"roleExp":0,"roleCTime":0,"loginTime":1700000000,"logoutTime":0,)"
        R"("onlineTime":0,"guildId":"","guildName":"","guildLevel":0,"guildLeaderUserId":"",)"
        R"("guildLeaderRoleId":"","guildLeaderName":"","battleStrength":0,"roleBalance":0}"))");
    // The amount is a float and must be written as the shortest text for that float. Widened to
    // double first, 0.1f would print as 0.10000000149 and so on. A whole amount has no decimal
    // point: 6.0f gives "6".
    for (auto [amount, text] : {std::pair{0.99f, "0.99"}, {6.0f, "6"}, {12.5f, "12.5"}, {0.1f, "0.1"}}) {
        java.calls.clear();
        SDKBridge::Pay("gem", amount, "USD", "o", "x", {});
        // Index 0 is the payment only because the list was just cleared and logging is off; with
        // logging on, the StartPay log line would come first.
        EXPECT_EQ(java.calls.at(0), std::string(R"(startPay("gem", ")") + text + R"(", "USD", "o", "x"))");
    }
}

// The checks fall at 0.45, 0.55 and 1.55 seconds of game time around a delay of 0.5: not yet,
// once, and still once, so the action does not repeat.
TEST(SdkCalls, ADelayedActionRunsOnceAfterItsGameTimeOnItsComponent) {
    GameApp game;
    auto* bridge = engine::GameObject::Create("SDKBridge")->AddComponent<SDKBridge>();
    int runs = 0;
    SDKBridge::DelayToInvoke(
        bridge, [&] { ++runs; }, 0.5f);
    game->RunFor(0.45);
    EXPECT_EQ(runs, 0);
    game->RunFor(0.1);
    EXPECT_EQ(runs, 1);
    game->RunFor(1.0);
    EXPECT_EQ(runs, 1);
}

// --- screenshots asked for by the Java side ---

TEST(SdkCalls, AScreenshotIsAnsweredWithFinishCaptureOnlyOnceItIsWritten) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install();
    auto& capture = game->engine().Service<engine::ScreenCapture>();
    capture.SetSupported(true);
    game::AndroidSDKBridge::CaptureScreenShots("fbShareImage.png");
    // Asking only queues a request. Java hears nothing until the request's done callback reports
    // the result.
    EXPECT_TRUE(java.calls.empty());
    // TakePending hands over the queue, and the test then plays the part of whoever writes the
    // picture by calling done.
    std::vector<engine::ScreenCapture::Request> asked = capture.TakePending();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].file, game.dataDir() / "fbShareImage.png");
    asked[0].done(true);
    // Java asked with a bare file name and gets the full path under the data directory back.
    EXPECT_EQ(java.calls, std::vector<std::string>{"finishCapture(\"" + game.dataDir().string() +
                                                   "/fbShareImage.png\")"});

    // The count stays at 1 from the first screenshot, so a failed one sends no finishCapture at
    // all, not even one that reports a failure.
    game::AndroidSDKBridge::CaptureScreenShots("second.png");
    capture.TakePending().at(0).done(false);
    EXPECT_EQ(java.calls.size(), 1u) << "a screenshot that was not written is not reported as done";
}

TEST(SdkCalls, AScreenshotNameMustBeAPlainShortFileName) {
    GameApp game;
    RecordingChannel::Install();
    auto& capture = game->engine().Service<engine::ScreenCapture>();
    capture.SetSupported(true);
    // Refused are the empty name, both kinds of slash, a colon, a line break and two dots in a
    // row, even inside a name as in "x..png". The name becomes a path under the data directory, so
    // a separator or ".." could lead out of it.
    const std::vector<std::string> names = {"",
                                            ".",
                                            "..",
                                            "../prefs.db",
                                            "a/b.png",
                                            "/etc/passwd",
                                            "a\\b.png",
                                            "x..png",
                                            "c:shot.png",
                                            "line\nbreak.png",
                                            std::string(101, 'a')};
    for (const std::string& name : names) {
        game::AndroidSDKBridge::CaptureScreenShots(name);
        EXPECT_TRUE(capture.TakePending().empty()) << name;
    }
    // 96 letters and ".png" make exactly 100 characters, which is accepted, while 101 was refused
    // above: the limit is 100, extension included.
    game::AndroidSDKBridge::CaptureScreenShots(std::string(96, 'a') + ".png");
    EXPECT_EQ(capture.TakePending().size(), 1u);
}

} // namespace
