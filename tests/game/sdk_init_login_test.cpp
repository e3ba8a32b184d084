// Initialisation and login through the SDK bridge: the initialisation status with its stored
// results, the login answer that arrives before it was asked for, and the login token kept out
// of every log.

#include "tests/game/support/game_app.h"
#include "tests/game/support/recording_channel.h"

#include "game/sdk/android_sdk_bridge.h"
#include "game/sdk/sdk_monitor.h"

#include <gtest/gtest.h>

using game::AndroidSDKBridge;
using game::PlatformDef;
using gametest::GameApp;
using gametest::RecordingChannel;

namespace {

// Checks the two exchanges in which the game's request and the Java side's answer may arrive in
// either order: InitSdk with SdkInitCallBack, and Login with LoginCallBack. An answer that finds a
// callback waiting is delivered and not kept; an early success is stored and handed to the next
// request without a Java call. The stored state is static on AndroidSDKBridge: tempInitStatus for
// initialisation, and the login fields, whose token is emptied once delivered. Results and Logins
// turn callback answers into short texts, so one comparison checks their number, order and
// content.
constexpr int kIdle = AndroidSDKBridge::kInitIdle;
constexpr int kRunning = AndroidSDKBridge::kInitRunning;
constexpr int kSucceeded = AndroidSDKBridge::kInitSucceeded;
constexpr int kFailed = AndroidSDKBridge::kInitFailed;

struct Results {
    std::vector<std::string> got;
    game::SDKResultDelegate Named(const std::string& name) {
        // The callback keeps a pointer to this object and its own copy of the name, so the Results
        // must still exist when the bridge calls it. A success named "init" is stored as
        // "init:true".
        return [this, name](bool ok) { got.push_back(name + (ok ? ":true" : ":false")); };
    }
};

// While the status is kRunning a further InitSdk only replaces the waiting callback. The first
// caller is never answered, and Java sees a single init.
TEST(SdkInit, AnInitialisationUnderWayMakesNoSecondCallAndAnswersOnlyTheNewestCallback) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install();
    Results r;
    AndroidSDKBridge::InitSdk(r.Named("first"), true);
    EXPECT_EQ(AndroidSDKBridge::tempInitStatus, kRunning);
    AndroidSDKBridge::InitSdk(r.Named("second"), true);
    EXPECT_EQ(java.CallsOf("init"), std::vector<std::string>{"init(true)"});
    // "0" means success; the tests below use "1" and "2" as failures.
    AndroidSDKBridge::SdkInitCallBack("0");
    EXPECT_EQ(r.got, std::vector<std::string>{"second:true"});
    // The result was delivered, so nothing is stored. Had kSucceeded stayed, the next InitSdk
    // would be answered from it instead of calling Java.
    EXPECT_EQ(AndroidSDKBridge::tempInitStatus, kIdle);
}

// With no callback waiting, the success is kept as kSucceeded. The next InitSdk uses it up: it
// answers inside the call and puts the status back to idle.
TEST(SdkInit, ASuccessThatArrivedBeforeAnyInitSdkIsDeliveredAtOnceWithoutCallingInit) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install();
    AndroidSDKBridge::SdkInitCallBack("0");
    EXPECT_EQ(AndroidSDKBridge::tempInitStatus, kSucceeded);
    Results r;
    AndroidSDKBridge::InitSdk(r.Named("init"), false);
    EXPECT_EQ(r.got, std::vector<std::string>{"init:true"});
    EXPECT_TRUE(java.CallsOf("init").empty());
    EXPECT_EQ(AndroidSDKBridge::tempInitStatus, kIdle);
}

// A stored failure is treated differently from a stored success: it is not passed on but replaced
// by a new attempt, whose own result the caller then gets.
TEST(SdkInit, AFailureNobodyWaitedForMakesTheNextInitSdkStartAnAttempt) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install();
    AndroidSDKBridge::SdkInitCallBack("1");
    EXPECT_EQ(AndroidSDKBridge::tempInitStatus, kFailed);
    Results r;
    AndroidSDKBridge::InitSdk(r.Named("init"), true);
    EXPECT_TRUE(r.got.empty());
    EXPECT_EQ(java.CallsOf("init"), std::vector<std::string>{"init(true)"});
    AndroidSDKBridge::SdkInitCallBack("0");
    EXPECT_EQ(r.got, std::vector<std::string>{"init:true"});
}

// Here a callback was waiting, so the failure is delivered and the status goes to kIdle, not
// kFailed. That leaves the way free for the second init call.
TEST(SdkInit, AFailedInitialisationIsDeliveredAndTheNextInitSdkTriesAgain) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install();
    Results r;
    AndroidSDKBridge::InitSdk(r.Named("a"), true);
    AndroidSDKBridge::SdkInitCallBack("2");
    EXPECT_EQ(r.got, std::vector<std::string>{"a:false"});
    EXPECT_EQ(AndroidSDKBridge::tempInitStatus, kIdle);
    AndroidSDKBridge::InitSdk(r.Named("b"), true);
    EXPECT_EQ(java.CallsOf("init").size(), 2u);
}

// If a request that never reached Java left the status at kRunning, every later InitSdk would only
// swap callbacks and wait for an answer that cannot come. Both ways of failing must therefore
// return to kIdle.
TEST(SdkInit, WithoutAnOpenChannelOrWhenInitThrowsNothingIsLeftWaiting) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install(/*open=*/false);
    Results r;
    AndroidSDKBridge::InitSdk(r.Named("closed"), true);
    EXPECT_EQ(AndroidSDKBridge::tempInitStatus, kIdle);
    EXPECT_TRUE(java.calls.empty());
    EXPECT_EQ(game.CountLogs("InitSdk before the SDK channel is open"), 1);

    java.Open();
    java.failing.insert("init");
    AndroidSDKBridge::InitSdk(r.Named("throws"), true);
    EXPECT_EQ(AndroidSDKBridge::tempInitStatus, kIdle);
    java.failing.clear();
    AndroidSDKBridge::InitSdk(r.Named("works"), true);
    EXPECT_EQ(AndroidSDKBridge::tempInitStatus, kRunning);
    // The two are the call that threw and the one that worked: the recorder notes a call even when
    // it fails, while the attempt on the closed channel never got that far.
    EXPECT_EQ(java.CallsOf("init").size(), 2u);
}

// The order matters: isEnableLog is asked first, so its answer already applies to the onGameReady
// log line, and that line goes out before the call it announces.
TEST(SdkInit, InitBridgeOpensTheChannelAsksForLogLinesAndReportsTheGameReady) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install(/*open=*/false);
    java.results["isEnableLog"] = true;
    int ready = 0;
    AndroidSDKBridge::InitBridge([&] { ++ready; });
    EXPECT_EQ(java.calls,
              (std::vector<std::string>{"isEnableLog()", R"(velorLog("onGameReady"))", "onGameReady()"}));
    EXPECT_TRUE(AndroidSDKBridge::isEnableLog);
    AndroidSDKBridge::SdkLife("onSdkReady");
    EXPECT_EQ(ready, 1);
}

TEST(SdkInit, AChannelThatCannotOpenLeavesEveryCallAtItsDefault) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install(/*open=*/false);
    // Makes the opening itself fail, so InitBridge must stop before its first Java call and leave
    // a single log line.
    java.opens = false;
    AndroidSDKBridge::InitBridge([] {});
    EXPECT_TRUE(java.calls.empty());
    EXPECT_EQ(game.CountLogs("the SDK stays closed"), 1);
}

// --- login ---

struct Logins {
    std::vector<std::string> got;
    game::SdkloginResultDelegate Callback() {
        return [this](bool ok, const std::string& id, const std::string& token, const std::string& desc) {
            // The fields are result, id, token and description joined by commas, so an empty
            // description leaves a trailing comma, as in "true,u9,tok-early,".
            got.push_back(std::string(ok ? "true" : "false") + "," + id + "," + token + "," + desc);
        };
    }
};

// The early answer serves exactly one login. The first Login takes it and empties the token, so
// the second finds nothing stored and goes to Java.
TEST(SdkLogin, ASuccessThatArrivedEarlyIsDeliveredByTheFirstLoginWhichCallsNothing) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install();
    AndroidSDKBridge::LoginCallBack(R"({"statusCode":"0","userId":"u9","token":"tok-early"})");
    Logins l;
    AndroidSDKBridge::Login(l.Callback(), PlatformDef::GUEST);
    EXPECT_EQ(l.got, std::vector<std::string>{"true,u9,tok-early,"});
    EXPECT_TRUE(java.CallsOf("login").empty());
    EXPECT_TRUE(AndroidSDKBridge::loginUserToken.empty());

    AndroidSDKBridge::Login(l.Callback(), PlatformDef::GUEST);
    EXPECT_EQ(java.CallsOf("login"), std::vector<std::string>{R"(login("GUEST"))"});
}

TEST(SdkLogin, ASuccessWithACallbackWaitingIsDeliveredOnceAndNotKept) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install();
    Logins l;
    AndroidSDKBridge::Login(l.Callback(), PlatformDef::FB);
    EXPECT_EQ(java.CallsOf("login"), std::vector<std::string>{R"(login("FB"))"});
    AndroidSDKBridge::LoginCallBack(R"({"statusCode":"0","userId":"u1","token":"tok-1"})");
    EXPECT_EQ(l.got, std::vector<std::string>{"true,u1,tok-1,"});
    // The user id outlives the delivery, but the token does not.
    EXPECT_EQ(AndroidSDKBridge::loginUserId, "u1");
    EXPECT_TRUE(AndroidSDKBridge::loginUserToken.empty());
}

TEST(SdkLogin, ALoginWithoutACallbackIsRecordedAsAnErrorAndCallsNothing) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install();
    AndroidSDKBridge::Login({}, PlatformDef::GUEST);
    EXPECT_TRUE(java.CallsOf("login").empty());
    // The message is Chinese and says that the callback must not be passed empty.
    EXPECT_EQ(game.CountLogs("loginResultDelegate不能传空！"), 1);
}

// The token could leak by three routes, and each is collected: the calls sent to Java, what the
// SdkMonitor listeners are shown, and the game's own log.
TEST(SdkLogin, TheTokenNeverStandsInALogLineOrTheTrace) {
    GameApp game;
    RecordingChannel& java = RecordingChannel::Install();
    AndroidSDKBridge::isEnableLog = true;
    std::vector<std::string> seen;
    const int calls = game::SdkMonitor::AddCallListener(
        [&](const game::JavaMethod& m, std::span<const game::SdkArg> args, const game::SdkValue&) {
            for (const game::SdkArg& a : args)
                if (auto* text = std::get_if<std::string>(&a))
                    seen.push_back(std::string(m.name) + ":" + *text);
        });
    const int answers =
        game::SdkMonitor::AddAnswerListener([&](std::string_view entry, std::string_view arg) {
            seen.push_back(std::string(entry) + ":" + std::string(arg));
        });
    Logins l;
    AndroidSDKBridge::Login(l.Callback(), PlatformDef::GUEST);
    // The monitor is told of the answer before LoginCallBack handles it, so the token has to be
    // masked from the answer's text alone, before the bridge has taken it in.
    game::SdkMonitor::NotifyAnswer("LoginCallBack",
                                   R"({"statusCode":"0","userId":"u1","token":"s3cr3t-token"})");
    AndroidSDKBridge::LoginCallBack(R"({"statusCode":"0","userId":"u1","token":"s3cr3t-token"})");
    // Here the token stands in free text, not in a JSON member, and comes after delivery has
    // emptied loginUserToken. The masking must therefore know the value by some other means than
    // that field.
    AndroidSDKBridge::VelorLog("quoting s3cr3t-token by mistake");
    // Both listeners write to the local list seen, so they have to be removed before the test
    // returns.
    game::SdkMonitor::Remove(calls);
    game::SdkMonitor::Remove(answers);

    ASSERT_EQ(l.got, std::vector<std::string>{"true,u1,s3cr3t-token,"}); // the game itself gets it
    // Index 0 is the line for Login itself, index 1 the answer and index 2 the free text.
    EXPECT_EQ(java.CallsOf("velorLog").at(1),
              R"(velorLog("LoginCallBack：{"statusCode":"0","userId":"u1","token":"***"}"))");
    EXPECT_EQ(java.CallsOf("velorLog").at(2), R"(velorLog("quoting *** by mistake"))");
    // Searching for the first part of the token also catches a line in which only its end was
    // masked.
    for (const std::string& c : java.calls) EXPECT_EQ(c.find("s3cr3t"), std::string::npos) << c;
    for (const std::string& s : seen) EXPECT_EQ(s.find("s3cr3t"), std::string::npos) << s;
    for (const gametest::LogLine& line : game.logs()) EXPECT_EQ(line.text.find("s3cr3t"), std::string::npos);
}

} // namespace
