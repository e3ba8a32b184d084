// The answers of the Java side, each with good, empty, malformed and edge arguments: which
// callback each reaches, with what, and which answers are dropped (with a log line).

#include "tests/game/support/game_app.h"
#include "tests/game/support/recording_channel.h"

#include "game/sdk/android_sdk_bridge.h"

#include <gtest/gtest.h>

#include <map>

using game::AndroidSDKBridge;
using gametest::GameApp;

namespace {

using Entry = void (*)(const std::string&);

// Feeds raw answer strings to the bridge's entry points and compares which callback was reached,
// and with what, against a table. For each row this function turns the entry's name into the
// function to call, while RecordEverySlot fills the slots with callbacks that write themselves
// down as text, such as "video(p, 3, true)". One comparison then covers the slot, the arguments
// and the number of calls. The last two tests leave the table aside and check how long a handler
// stays in its slot across several answers.
Entry EntryPoint(const std::string& name) {
    static const std::map<std::string, Entry> entries = {
        {"SdkInitCallBack", &AndroidSDKBridge::SdkInitCallBack},
        {"LoginCallBack", &AndroidSDKBridge::LoginCallBack},
        {"LogoutCallBack", &AndroidSDKBridge::LogoutCallBack},
        {"ShareCallBack", &AndroidSDKBridge::ShareCallBack},
        {"AdCallBack", &AndroidSDKBridge::AdCallBack},
        {"PayCallBack", &AndroidSDKBridge::PayCallBack},
        {"QueryOrderCallBack", &AndroidSDKBridge::QueryOrderCallBack},
        {"OnExitCallBack", &AndroidSDKBridge::OnExitCallBack},
        {"SdkLife", &AndroidSDKBridge::SdkLife},
        {"OnSubsOrderUpdated", &AndroidSDKBridge::OnSubsOrderUpdated},
    };
    // Throws on a name that is not in the map, so a misspelt entry in the table fails the test
    // instead of passing as an answer that reached nobody.
    return entries.at(name);
}

// One row of the table: the text handed to an entry point and the outcome it must have. An empty
// expected text and the dropped flag are separate matters. An advert answer of type 5 reaches no
// callback and logs no drop, while one without a type reaches none and logs one.
struct AnswerCase {
    // Has to be a key of the map in EntryPoint.
    std::string entry;
    std::string argument;
    std::string expected; ///< the callback reached, with its arguments; empty: none
    bool dropped = false; ///< an engine log line says the answer was dropped
};

// Spells the value out, as std::to_string would turn a bool into 1 or 0 and make it look like an
// answer code.
std::string Flag(bool b) {
    return b ? "true" : "false";
}

// Every slot holds a callback that writes what it got into `got`.
void RecordEverySlot(std::vector<std::string>& got) {
    // The callbacks hold `got` by reference, so it has to outlive every answer delivered while
    // they are in their slots.
    AndroidSDKBridge::initResultDelegate.Set([&](bool r) { got.push_back("init(" + Flag(r) + ")"); });
    AndroidSDKBridge::loginResultDelegate.Set(
        [&](bool r, const std::string& id, const std::string& token, const std::string& desc) {
            // Empty arguments keep their commas, so a failed login without details reads
            // "login(false, , , )" and a description that arrives in the wrong place shows up.
            got.push_back("login(" + Flag(r) + ", " + id + ", " + token + ", " + desc + ")");
        });
    AndroidSDKBridge::logoutResultDelegate.Set([&](bool r) { got.push_back("logout(" + Flag(r) + ")"); });
    // Facebook shares and those of other platforms have a slot each; the differing prefixes show
    // which of the two was reached.
    AndroidSDKBridge::fbShareResultDelegate.Set([&](bool r) { got.push_back("fbShare(" + Flag(r) + ")"); });
    AndroidSDKBridge::kkShareResultDelegate.Set([&](bool r) { got.push_back("kkShare(" + Flag(r) + ")"); });
    AndroidSDKBridge::payResultDelegate.Set(
        [&](bool r, const std::string& ext) { got.push_back("pay(" + Flag(r) + ", " + ext + ")"); });
    AndroidSDKBridge::queryResultDelegate.Set(
        [&](bool r, const std::optional<std::vector<engine::Json>>& orders) {
            // Keeps a failed query apart from an empty history: no list gives "none", an empty
            // list gives "[]". The orders are written back as compact JSON, so the table's
            // expected text has to be compact too.
            got.push_back("query(" + Flag(r) + ", " + (orders ? engine::Json(*orders).dump() : "none") + ")");
        });
    AndroidSDKBridge::exitResultDelegate.Set([&](bool r) { got.push_back("exit(" + Flag(r) + ")"); });
    // Takes the code as the bridge passes it on, after its own reading: a callbackType of "3"
    // arrives as 3, while 3.5 or "three" arrives as 2 with rewarded false, even if the answer said
    // 1.
    AndroidSDKBridge::rewardeVideoAdCallbackDelegate.Set([&](const std::string& p, int code, bool rewarded) {
        got.push_back("video(" + p + ", " + std::to_string(code) + ", " + Flag(rewarded) + ")");
    });
    AndroidSDKBridge::interstitalAdCallbackDelegate.Set([&](const std::string& p, int code) {
        got.push_back("interstitial(" + p + ", " + std::to_string(code) + ")");
    });
    AndroidSDKBridge::bannerAdCallbackDelegate.Set([&](const std::string& p, int code) {
        got.push_back("banner(" + p + ", " + std::to_string(code) + ")");
    });
    AndroidSDKBridge::offerwallAdCallbackDelegate.Set(
        [&](const std::string& p, int code, int credits, int total, bool flag) {
            // Credits and total are written as numbers, so a total sent as the string "20" and one
            // sent as 20 must give the same text.
            got.push_back("offerwall(" + p + ", " + std::to_string(code) + ", " + std::to_string(credits) +
                          ", " + std::to_string(total) + ", " + Flag(flag) + ")");
        });
    // This callback and the next take no arguments; the bare name is enough to show that they ran.
    AndroidSDKBridge::onSdkReadyDelegate.Set([&] { got.push_back("ready()"); });
    AndroidSDKBridge::subsOrderUpdatedDelegate.Set([&] { got.push_back("subs()"); });
}

// clang-format off
const AnswerCase kAnswers[] = {
    // initialisation: "0" is success, anything else failure
    {"SdkInitCallBack", "0", "init(true)"},
    {"SdkInitCallBack", "1", "init(false)"},
    {"SdkInitCallBack", "", "init(false)"},

    // login
    {"LoginCallBack", R"({"statusCode":"0","userId":"u1","token":"t1","desc":"ok"})", "login(true, u1, t1, )"},
    {"LoginCallBack", R"({"statusCode":"0","userId":12345,"token":"t1"})", "login(true, 12345, t1, )"},
    {"LoginCallBack", "", "login(false, , , )"},
    {"LoginCallBack", " \n\t", "login(false, , , )"},
    {"LoginCallBack", R"({"statusCode":"1","desc":"denied"})", "login(false, , , denied)"},
    {"LoginCallBack", R"({"statusCode":0,"userId":"u1","token":"t1"})", "login(false, , , )"},
    {"LoginCallBack", R"({"statusCode":"2"})", "login(false, , , )"},
    {"LoginCallBack", R"({"userId":"u1","token":"t1"})", "login(false, , , )"},
    // a success without a usable user id or token is a failed login
    {"LoginCallBack", R"({"statusCode":"0","userId":"u1","token":null})", "login(false, , , )"},
    {"LoginCallBack", R"({"statusCode":"0","token":"t1","desc":"no id"})", "login(false, , , no id)"},
    {"LoginCallBack", R"({"statusCode":"0","userId":" ","token":"t1"})", "login(false, , , )"},
    {"LoginCallBack", "{not json", "", true},
    {"LoginCallBack", R"(["statusCode","0"])", "", true},

    {"LogoutCallBack", "0", "logout(true)"},
    {"LogoutCallBack", "1", "logout(false)"},
    {"LogoutCallBack", "", "logout(false)"},

    // sharing: "FB" to its slot, every other platform to the other
    {"ShareCallBack", R"({"statusCode":"0","platform":"FB"})", "fbShare(true)"},
    {"ShareCallBack", R"({"statusCode":"1","platform":"FB"})", "fbShare(false)"},
    {"ShareCallBack", R"({"statusCode":"2","platform":"FB"})", "fbShare(false)"},
    {"ShareCallBack", R"({"statusCode":0,"platform":"FB"})", "fbShare(false)"},
    {"ShareCallBack", R"({"statusCode":"0","platform":"KK"})", "kkShare(true)"},
    {"ShareCallBack", R"({"statusCode":"0"})", "", true},
    {"ShareCallBack", "", "", true},

    // adverts
    {"AdCallBack", R"({"adType":1,"placementName":"reward_continue","callbackType":3,"rewarded":1})", "video(reward_continue, 3, true)"},
    {"AdCallBack", R"({"adType":"1","placementName":"p","callbackType":"3","rewarded":"1"})", "video(p, 3, true)"},
    {"AdCallBack", R"({"adType":1,"placementName":"p","callbackType":3,"rewarded":true})", "video(p, 3, true)"},
    {"AdCallBack", R"({"adType":1,"placementName":"p","callbackType":3,"rewarded":0})", "video(p, 3, false)"},
    {"AdCallBack", R"({"adType":1,"placementName":"p","callbackType":3,"rewarded":2})", "video(p, 3, false)"},
    {"AdCallBack", R"({"adType":1,"placementName":"p","callbackType":3,"rewarded":"yes"})", "video(p, 3, false)"},
    {"AdCallBack", R"({"adType":1,"placementName":"p","callbackType":3})", "video(p, 3, false)"},
    {"AdCallBack", R"({"adType":1,"placementName":"p","callbackType":2,"rewarded":0})", "video(p, 2, false)"},
    {"AdCallBack", R"({"adType":1,"placementName":"p","callbackType":7,"rewarded":0})", "video(p, 7, false)"},
    // an unreadable answer code still ends the wait: not available, not rewarded
    {"AdCallBack", R"({"adType":1,"placementName":"p","rewarded":1})", "video(p, 2, false)"},
    {"AdCallBack", R"({"adType":1,"placementName":"p","callbackType":"three","rewarded":1})", "video(p, 2, false)"},
    {"AdCallBack", R"({"adType":1,"placementName":"p","callbackType":3.5,"rewarded":1})", "video(p, 2, false)"},
    {"AdCallBack", R"({"adType":1,"placementName":"p","callbackType":18446744073709551615,"rewarded":1})", "video(p, 2, false)"},
    {"AdCallBack", R"({"adType":1,"placementName":"p","callbackType":-4294967293,"rewarded":1})", "video(p, 2, false)"},
    {"AdCallBack", R"({"adType":2,"placementName":"interstitial_show","callbackType":3})", "interstitial(interstitial_show, 3)"},
    {"AdCallBack", R"({"adType":2,"placementName":"p"})", "interstitial(p, 2)"},
    {"AdCallBack", R"({"adType":3,"placementName":"banner","callbackType":1})", "banner(banner, 1)"},
    {"AdCallBack", R"({"adType":4,"placementName":"wall","callbackType":3,"credits":10,"totalCredits":"20","totalCreditsFlag":1})", "offerwall(wall, 3, 10, 20, true)"},
    {"AdCallBack", R"({"adType":4,"placementName":"wall","callbackType":3,"credits":10,"totalCredits":20,"totalCreditsFlag":0})", "offerwall(wall, 3, 10, 20, false)"},
    {"AdCallBack", R"({"adType":5,"placementName":"p","callbackType":3})", ""},
    {"AdCallBack", R"({"placementName":"p","callbackType":3})", "", true},
    {"AdCallBack", R"({"adType":"video","placementName":"p","callbackType":3})", "", true},
    {"AdCallBack", "adType=1", "", true},

    // payment
    {"PayCallBack", R"({"statusCode":"0","gameExtra":"order-7"})", "pay(true, order-7)"},
    {"PayCallBack", R"({"statusCode":"2","gameExtra":"order-7"})", "pay(false, order-7)"},
    {"PayCallBack", R"({"statusCode":0,"gameExtra":"order-7"})", "pay(false, order-7)"},
    {"PayCallBack", R"({"statusCode":"0","gameExtra":null})", "pay(true, )"},
    {"PayCallBack", R"({"statusCode":"0"})", "", true},
    {"PayCallBack", "{", "", true},

    // order history: anything but a JSON array is a failed query
    {"QueryOrderCallBack", R"([{"orderId":"a"},{"orderId":"b"}])", R"(query(true, [{"orderId":"a"},{"orderId":"b"}]))"},
    {"QueryOrderCallBack", "[]", "query(true, [])"},
    {"QueryOrderCallBack", "", "query(false, none)"},
    {"QueryOrderCallBack", "  ", "query(false, none)"},
    {"QueryOrderCallBack", R"({"orders":[]})", "query(false, none)"},
    {"QueryOrderCallBack", "[1,", "query(false, none)"},

    {"OnExitCallBack", "0", "exit(true)"},
    {"OnExitCallBack", "1", "exit(false)"},

    {"SdkLife", "onSdkReady", "ready()"},
    {"SdkLife", "onSdkPause", ""},
    {"SdkLife", "", ""},

    {"OnSubsOrderUpdated", R"({"orders":[]})", "subs()"},
    {"OnSubsOrderUpdated", "", "subs()"},
};
// clang-format on

TEST(SdkAnswers, EachAnswerReachesItsCallbackWithWhatItSays) {
    GameApp game;
    for (const AnswerCase& c : kAnswers) {
        // All rows share one loop, so the trace is what names the entry and the argument of a
        // failing one.
        SCOPED_TRACE(c.entry + "(" + c.argument + ")");
        // Starts each row from the bridge's reset state. It has to come before the status and the
        // slots are set, so that it cannot undo them.
        AndroidSDKBridge::Reset();
        // The initialisation answers are judged as they arrive while an initialisation is under
        // way.
        AndroidSDKBridge::tempInitStatus = AndroidSDKBridge::kInitRunning;
        std::vector<std::string> got;
        RecordEverySlot(got);
        // The game, and with it the log, lives through all the rows, so only the difference
        // counts: with three drops logged so far, a dropped row must make it four and any other
        // must leave it at three.
        const int dropsBefore = game.CountLogs("dropped");
        // The answer is handled within this call; the result is checked right after it, with no
        // frame run in between.
        EntryPoint(c.entry)(c.argument);
        // Compares the whole list, so a second slot reached by the same answer, or one callback
        // called twice, fails as surely as a missing call.
        EXPECT_EQ(got,
                  c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected});
        // Checked on every row, not just the dropped ones: an answer that reaches its callback
        // must not log a drop as well.
        EXPECT_EQ(game.CountLogs("dropped") - dropsBefore, c.dropped ? 1 : 0);
    }
}

TEST(SdkAnswers, AnswersNeverClearASlot) {
    GameApp game;
    std::vector<std::string> got;
    RecordEverySlot(got);
    // Code 1 comes first and 3 after it for the same request; the slot is not filled again in
    // between, so the second entry in the list proves that the bridge left the handler in place.
    AndroidSDKBridge::AdCallBack(R"({"adType":1,"placementName":"p","callbackType":1,"rewarded":0})");
    AndroidSDKBridge::AdCallBack(R"({"adType":1,"placementName":"p","callbackType":3,"rewarded":1})");
    EXPECT_EQ(got, (std::vector<std::string>{"video(p, 1, false)", "video(p, 3, true)"}));
}

TEST(SdkAnswers, TheSdkManagerClosesARequestByRemovingItsHandlerEvenDuringTheAnswer) {
    GameApp game;
    int calls = 0;
    // Must be a reference: the entry point calls the bridge's own slot, and a copy would not see
    // the handlers set here.
    auto& slot = AndroidSDKBridge::rewardeVideoAdCallbackDelegate;
    const auto id = slot.Set([&](const std::string&, int code, bool) {
        ++calls;
        // Empties the slot from inside the handler it is running, so the slot has to cope with
        // losing its handler in the middle of a call. Closing is up to the handler, since the
        // bridge does not clear a slot after an answer.
        if (code == game::kAdShown) slot.Clear(); // the final answer: later ones grant nothing
    });
    // A stored handler's id is not 0.
    EXPECT_NE(id, 0u);
    AndroidSDKBridge::AdCallBack(R"({"adType":1,"placementName":"p","callbackType":3,"rewarded":1})");
    // The same answer again, now with an empty slot: the count stays at 1, so a repeated answer
    // cannot grant a second reward.
    AndroidSDKBridge::AdCallBack(R"({"adType":1,"placementName":"p","callbackType":3,"rewarded":1})");
    EXPECT_EQ(calls, 1);
    const auto other = slot.Add([&](const std::string&, int, bool) { ++calls; });
    // Removes by the id that Add returned. The slot was empty before Add, so it is empty again,
    // and the third answer must leave the count at 1.
    slot.Remove(other);
    AndroidSDKBridge::AdCallBack(R"({"adType":1,"placementName":"p","callbackType":3,"rewarded":1})");
    EXPECT_EQ(calls, 1);
}

} // namespace
