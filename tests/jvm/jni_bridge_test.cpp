// The SDK bridge over real JNI into a real JVM: every operation reaches the Java activity with its
// exact Java arguments, answers come back through SdkMessages.nativeSendMessage (from Java threads
// or inside the call) and arrive on the main thread in order, text crosses both ways unchanged,
// and a missing or throwing Java method or a null from Java gives the call's default.

#include "tests/jvm/jvm_support.h"

#include "game/sdk/java_methods.h"
#include "game/sdk/sdk_bridge.h"
#include "game/sdk/sdk_monitor.h"

#include <functional>
#include <thread>

using game::SDKBridge;
using jvmtest::JavaObject;
using jvmtest::StandIn;

namespace {

// The sample text of StandInActivity.SAMPLE, written here in UTF-8.
const std::string kSample = R"(😀 中文 {"k":"a\"b\n\u00e9"})";

class JniBridge : public jvmtest::JvmTest {
protected:
    // The bridge started over a channel to `activity`, and the start-up calls forgotten.
    void Start(const StandIn& activity) {
        activity.UseAsActivity();
        SDKBridge::InitBridge([] {});
        // InitBridge itself makes Java calls, among them isEnableLog and onGameReady; without this
        // they would be in the lists the tests compare.
        activity.ClearCalls();
    }
};

TEST_F(JniBridge, EveryMethodOfTheTableIsOnPlatformSdkWithItsDescriptor) {
    jclass sdk = env->FindClass("com/pillarclimb/game/PlatformSdk");
    ASSERT_NE(sdk, nullptr);
    for (const game::JavaMethod& m : game::kJavaMethods) {
        const std::string name(m.name), descriptor(m.descriptor);
        EXPECT_NE(env->GetMethodID(sdk, name.c_str(), descriptor.c_str()), nullptr) << name << descriptor;
        // A failed GetMethodID returns null and leaves a NoSuchMethodError pending. It must be
        // cleared before the next JNI call, so that one wrong entry does not spoil the checks of
        // the rest.
        if (env->ExceptionCheck()) env->ExceptionClear();
    }
    // …and the interface has no method that the table lacks.
    jclass type = env->GetObjectClass(sdk);
    // getDeclaredMethods lists only what PlatformSdk declares itself, not what it inherits. With
    // each table entry looked up above, an equal count closes the check in the other direction.
    jmethodID declared = env->GetMethodID(type, "getDeclaredMethods", "()[Ljava/lang/reflect/Method;");
    auto methods = static_cast<jobjectArray>(env->CallObjectMethod(sdk, declared));
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(static_cast<size_t>(env->GetArrayLength(methods)), game::kJavaMethods.size());
    // Native code that was not called from Java keeps its local references until the thread
    // detaches, so they are given back by hand.
    env->DeleteLocalRef(methods);
    env->DeleteLocalRef(type);
    env->DeleteLocalRef(sdk);
}

TEST_F(JniBridge, FacadeOperationsReachTheActivityWithTheirJavaArguments) {
    StandIn java;
    Start(java);
    game::GameRoleInfo role;
    role.serverId = "1";
    role.roleId = "p-7";
    role.roleLevel = 1;
    const std::string roleJson = role.ToJson();
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { SDKBridge::OnGameReady(); }, "onGameReady()"},
        {[] { SDKBridge::InitSdk([](bool) {}, true); }, "init(true)"},
        {[] { SDKBridge::Login([](bool, auto&, auto&, auto&) {}, game::PlatformDef::GUEST); },
         R"(login("GUEST"))"},
        {[] { SDKBridge::Login([](bool, auto&, auto&, auto&) {}, game::PlatformDef::PT); }, R"(login("PT"))"},
        {[] { SDKBridge::Logout({}); }, "logout()"},
        {[] { SDKBridge::ShareWithFb("https://example.org/p", std::nullopt, {}); },
         R"(share("{"sharePlatform":"FB","shareUrl":"https://example.org/p","imgPath":null}"))"},
        {[] { SDKBridge::RateUs(); }, "rateUs()"},
        {[] { SDKBridge::OpenMarketDetailPage(); }, "openMarketDetailPage()"},
        {[] { SDKBridge::TrackEvent("level_start", "ab12cd"); }, R"(trackEvent("level_start", "ab12cd"))"},
        {[] { SDKBridge::GetFlavors(); }, "getFlavors()"},
        {[] { SDKBridge::GetSdkEnvironment(); }, "getSdkEnvironment()"},
        {[] { SDKBridge::Pay("pc_gem_1", 0.99f, "USD", "order-1", "ext-1", {}); },
         R"(startPay("pc_gem_1", "0.99", "USD", "order-1", "ext-1"))"},
        {[] { SDKBridge::QueryHistoryOrders({}); }, "queryHistoryOrders()"},
        {[&] { SDKBridge::OnCreateRoleSuc(role); }, "onCreateRoleSuc(\"" + roleJson + "\")"},
        {[] { SDKBridge::OnCreateRoleFail("E1", "no role"); }, R"(onCreateRoleFail("E1", "no role"))"},
        {[&] { SDKBridge::OnLoginServerSuc(role); }, "onLoginServerSuc(\"" + roleJson + "\")"},
        {[] { SDKBridge::OnLoginServerFail("E2", "no server"); }, R"(onLoginServerFail("E2", "no server"))"},
        {[&] { SDKBridge::UpdateRoleInfo(role); }, "updateRoleInfo(\"" + roleJson + "\")"},
        {[] {
             // The properties keep the order given here; sorted by key, channel would come first.
             SDKBridge::SetUserProperty({{"vip", "1"}, {"channel", "5"}});
         },
         R"(setUserProperty("{"vip":"1","channel":"5"}"))"},
        {[] {
             SDKBridge::SensorsTrack("10003", {{"adName", "reward_banana"}, {"levelId", "4"}});
         },
         R"(sensorsTrack("{"eventId":"10003","properties":{"adName":"reward_banana","levelId":"4"}}"))"},
        {[] { SDKBridge::ShowExitDialog({}); }, "showExitDialog()"},
        {[] { SDKBridge::CloseGame(); }, "closeGame()"},
        {[] { SDKBridge::IsMobileContected(); }, "isMobileContected()"},
        {[] { SDKBridge::IsNetworkContected(); }, "isNetworkConnected()"},
        {[] { SDKBridge::IsAppInstalled("com.facebook.katana"); },
         R"(isAppInstalled("com.facebook.katana"))"},
        {[] { SDKBridge::GetBasicInfoJson(); }, "getBasicInfo()"},
        {[] { SDKBridge::ShowRewardedVideo("reward_continue", {}); },
         R"(showRewardedVideo("reward_continue"))"},
        {[] { SDKBridge::ShowInterstital("interstitial_show", {}); },
         R"(showInterstitial("interstitial_show"))"},
        {[] { SDKBridge::ShowOfferwall("wall", {}); }, R"(showOfferwall("wall"))"},
        {[] { SDKBridge::CreateBanner("banner_main", 0, {}); }, R"(createBanner("banner_main", 48))"},
        {[] { SDKBridge::CreateBanner("banner_main", 1, {}); }, R"(createBanner("banner_main", 80))"},
        {[] { SDKBridge::DestroyBanner(); }, "destroyBanner()"},
        {[] { SDKBridge::GetConfig("abkey_game_hour", "-1"); }, R"(getConfig("abkey_game_hour", "-1"))"},
        {[] { SDKBridge::Mailto("help@example.org", "Feedback", "Hello"); },
         R"(mailto("help@example.org", "Feedback", "Hello"))"},
        {[] { SDKBridge::ShowWebDialog("https://example.org/terms", ""); },
         R"(showWebDialog("https://example.org/terms", ""))"},
        {[] { SDKBridge::ShowTermsOfService(); }, "showTermsOfService()"},
        {[] { SDKBridge::ShowPrivacyPolicy(); }, "showPrivacyPolicy()"},
        {[] { SDKBridge::ShowToast("saved"); }, R"(showToast("saved"))"},
        {[] { SDKBridge::IsSubscribed("vip_month"); }, "getVerifiedSubsOrders()"},
    };
    // Each operation must cause exactly one Java call, neither more nor fewer, so the record is
    // emptied after each one.
    for (const auto& [call, expected] : cases) {
        call();
        EXPECT_EQ(java.Calls(), std::vector<std::string>{expected});
        java.ClearCalls();
    }
}

TEST_F(JniBridge, ResultsComeBackFromJava) {
    StandIn java;
    java.Returns("getFlavors", "7");
    java.Returns("isAppInstalled", "true");
    java.Returns("isNetworkConnected", "true");
    java.Returns("getSdkEnvironment", "release");
    java.Returns("getBasicInfo", R"({"deviceId":"d-1","uniqueId":"u-1","regions":"CN","abTestFlag":"B"})");
    Start(java);
    EXPECT_EQ(SDKBridge::GetFlavors(), 7);
    EXPECT_TRUE(SDKBridge::IsAppInstalled("com.facebook.lite"));
    EXPECT_TRUE(SDKBridge::IsNetworkContected());
    // No answer was set for this one, so it also shows that the two connectivity calls are not
    // mixed up.
    EXPECT_FALSE(SDKBridge::IsMobileContected());
    EXPECT_EQ(SDKBridge::GetSdkEnvironment(), "release");
    EXPECT_EQ(SDKBridge::GetConfig("abkey_game_hour", "-1"), "-1"); // the Java side's own default
    const std::optional<game::BasicInfo> info = SDKBridge::GetBasicInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->deviceId, "d-1");
    EXPECT_EQ(info->regions, "CN");
}

TEST_F(JniBridge, TheBridgeStartsAndIsReadyOnlyAfterItsCallsHaveReturned) {
    StandIn java;
    // With logging on, the bridge's log lines are sent to Java as velorLog, which is why one
    // stands in the expected list.
    java.Returns("isEnableLog", "true");
    java.AnswerInside("onGameReady", "SdkLife", "onSdkReady");
    // Start is not used here: it would clear the very calls this test looks at and pass its own
    // ready callback.
    java.UseAsActivity();
    int ready = 0;
    SDKBridge::InitBridge([&] { ++ready; });
    EXPECT_EQ(java.Calls(),
              (std::vector<std::string>{"isEnableLog()", R"(velorLog("onGameReady"))", "onGameReady()"}));
    EXPECT_EQ(ready, 0) << "an answer given inside the call waits for the frame";
    (*game)->Step();
    EXPECT_EQ(ready, 1);
}

TEST_F(JniBridge, AnAnswerGivenInsideTheCallArrivesAfterTheCallReturned) {
    StandIn java;
    java.AnswerInside("showInterstitial", "AdCallBack",
                      R"({"adType":2,"placementName":"interstitial_show","callbackType":3})");
    Start(java);
    std::vector<int> codes;
    SDKBridge::ShowInterstital("interstitial_show",
                               [&](const std::string&, int code) { codes.push_back(code); });
    // Java has already answered, but the answer is held for the next frame, so the callback cannot
    // run in the middle of the caller's code.
    EXPECT_TRUE(codes.empty());
    (*game)->Step();
    EXPECT_EQ(codes, std::vector<int>{game::kAdShown});
}

TEST_F(JniBridge, AnswersFromAJavaThreadArriveOnTheMainThreadInArrivalOrder) {
    StandIn java;
    // Only code 3 carries rewarded 1, so the flag must stay with its own answer.
    for (int code : {1, 4, 5, 3})
        java.AnswerLater("showRewardedVideo", "AdCallBack",
                         R"({"adType":1,"placementName":"reward_hero","callbackType":)" +
                             std::to_string(code) + R"(,"rewarded":)" + (code == 3 ? "1" : "0") + "}",
                         code == 1 ? 20 : 2);
    Start(java);
    std::vector<std::string> got;
    std::vector<std::thread::id> threads;
    SDKBridge::ShowRewardedVideo("reward_hero", [&](const std::string& p, int code, bool rewarded) {
        got.push_back(p + ":" + std::to_string(code) + (rewarded ? ":rewarded" : ""));
        threads.push_back(std::this_thread::get_id());
    });
    // Holds even if the Java thread is quick, since nothing is delivered until a frame is stepped.
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(StepUntil([&] { return got.size() == 4; }));
    EXPECT_EQ(got, (std::vector<std::string>{"reward_hero:1", "reward_hero:4", "reward_hero:5",
                                             "reward_hero:3:rewarded"}));
    for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(JniBridge, TextWithAnEmojiChineseAndJsonEscapesCrossesBothWaysUnchanged) {
    StandIn java;
    java.ReturnsSample("getSdkEnvironment");
    // Java text is UTF-16 and may hold half of a surrogate pair, which has no UTF-8 form. It is
    // replaced by U+FFFD, the bytes EF BF BD, between x and y.
    java.ReturnsLoneSurrogate("getConfig");
    java.Call("answerSampleInside", {"rateUs", "OnSubsOrderUpdated"});
    Start(java);

    // JNI's own UTF functions use modified UTF-8, where an emoji is two three-byte halves and not
    // one four-byte sequence, so passing game text straight to them would damage this sample. The
    // backslashes are real characters here and must not be unescaped.
    SDKBridge::ShowToast(kSample);
    EXPECT_TRUE(java.SameAsSample("showToast")) << "C++ to Java";
    EXPECT_EQ(SDKBridge::GetSdkEnvironment(), kSample) << "Java to C++, as a result";
    EXPECT_EQ(SDKBridge::GetConfig("k", "d"), "x\xEF\xBF\xBDy") << "a lone surrogate from Java";
    // The byte FF cannot occur in UTF-8, so it too becomes U+FFFD. The literal is split because b
    // is a hex digit and would be read as part of the escape.
    SDKBridge::ShowToast("a\xFF"
                         "b");
    EXPECT_EQ(java.Calls().back(), "showToast(\"a\xEF\xBF\xBD"
                                   "b\")")
        << "broken UTF-8 from the game";

    // Java to C++, as an answer: the sample sent from inside a call.
    std::string answered;
    const int listener =
        game::SdkMonitor::AddAnswerListener([&](std::string_view entry, std::string_view arg) {
            if (entry == "OnSubsOrderUpdated") answered = arg;
        });
    SDKBridge::RateUs();
    (*game)->Step();
    // The listener holds a reference to a local string, so it is removed before the test ends.
    game::SdkMonitor::Remove(listener);
    EXPECT_EQ(answered, kSample) << "Java to C++, as an answer";
}

TEST_F(JniBridge, AThrowingJavaMethodGivesItsDefaultOnceLoggedAndLaterCallsWork) {
    StandIn java;
    // One method with an int result, one with text and one with none, since each kind of result
    // has its own default.
    java.Throws("getFlavors");
    java.Throws("getConfig");
    java.Throws("showToast");
    Start(java);
    EXPECT_EQ(SDKBridge::GetFlavors(), 0);
    EXPECT_EQ(SDKBridge::GetFlavors(), 0);
    // The default of GetConfig is the caller's second argument, not an empty text.
    EXPECT_EQ(SDKBridge::GetConfig("abkey_life_prop", "-1"), "-1");
    SDKBridge::ShowToast("one");
    SDKBridge::RateUs();
    // A throwing method is still called every time; only its log line is limited to one. That
    // RateUs arrives shows that no exception was left pending, which would make further JNI calls
    // invalid.
    EXPECT_EQ(java.Calls(), (std::vector<std::string>{"getFlavors()", "getFlavors()",
                                                      R"(getConfig("abkey_life_prop", "-1"))",
                                                      R"(showToast("one"))", "rateUs()"}));
    EXPECT_EQ(
        game->CountLogs("getFlavors threw java.lang.IllegalStateException: stand-in: getFlavors throws"), 1);
    EXPECT_EQ(game->CountLogs("the Java method getFlavors"), 1) << "logged once per method";
}

TEST_F(JniBridge, AMissingJavaMethodGivesItsDefaultOnceLoggedAndLaterCallsWork) {
    JavaObject older("com/pillarclimb/game/PartialActivity");
    // This activity has only part of the methods. The bridge is started by hand, as Start takes a
    // StandIn, so the start-up calls stay in the record compared below.
    older.UseAsActivity();
    SDKBridge::InitBridge([] {});
    EXPECT_EQ(SDKBridge::GetFlavors(), 0);
    EXPECT_EQ(SDKBridge::GetFlavors(), 0);
    EXPECT_EQ(SDKBridge::GetConfig("interstitial_cd", "10"), "10");
    SDKBridge::ShowRewardedVideo("reward_continue", {});
    SDKBridge::ShowToast("still here");
    // Calls to the absent methods leave no trace, and showToast still gets through after them.
    EXPECT_EQ(older.CallText("calls"), "isEnableLog()\nonGameReady()\nshowToast(\"still here\")");
    EXPECT_EQ(game->CountLogs("the Java method getFlavors is missing"), 1);
    EXPECT_EQ(game->CountLogs("the Java method showRewardedVideo is missing"), 1);
}

TEST_F(JniBridge, NullFromJavaCountsAsEmpty) {
    StandIn java;
    for (const char* m : {"getBasicInfo", "getSdkEnvironment", "getVerifiedSubsOrders", "getConfig"})
        java.ReturnsNull(m);
    Start(java);
    EXPECT_EQ(SDKBridge::GetBasicInfoJson(), "");
    EXPECT_FALSE(SDKBridge::GetBasicInfo());
    EXPECT_EQ(SDKBridge::GetSdkEnvironment(), "");
    EXPECT_FALSE(SDKBridge::IsSubscribed("vip"));
    // A null config answer counts as none, so the caller's default wins over an empty text.
    EXPECT_EQ(SDKBridge::GetConfig("abkey_aGift", "-1"), "-1");
}

TEST_F(JniBridge, TheLoginTokenIsMaskedInTheLogLinesSentToJava) {
    StandIn java;
    // Without logging no velorLog line would be sent, and the search below would have nothing to
    // check.
    java.Returns("isEnableLog", "true");
    java.AnswerInside("login", "LoginCallBack", R"({"statusCode":"0","userId":"u-1","token":"s3cr3t-tok"})");
    Start(java);
    std::string token;
    SDKBridge::Login([&](bool, const std::string&, const std::string& t, const std::string&) { token = t; },
                     game::PlatformDef::GUEST);
    (*game)->Step();
    // Masking touches the log only; the login callback gets the token whole.
    EXPECT_EQ(token, "s3cr3t-tok");
    const std::vector<std::string> calls = java.Calls();
    EXPECT_EQ(calls.back(), R"(velorLog("LoginCallBack：{"statusCode":"0","userId":"u-1","token":"***"}"))");
    // Searches for the start of the token, so a partly masked one would be caught as well.
    for (const std::string& c : calls) EXPECT_EQ(c.find("s3cr3t"), std::string::npos) << c;
}

} // namespace
