// The bridge's answer entry points: each logs its argument (login tokens masked), reads it and
// calls the callback of its slot, if one is set. An answer that cannot be read is dropped with a
// log line, except where dropping it would leave the game waiting for ever: an unreadable login
// answer is a failed login, an unreadable advert code is "not available", an unreadable order
// history is a failed query.

#include "game/sdk/android_sdk_bridge.h"

#include "game/sdk/answer_json.h"
#include "game/sdk/login_token_mask.h"

#include "engine/base/log.h"
#include "engine/res/resources.h"
#include "engine/ui/screen_capture.h"

namespace game {

namespace aj = answer_json;

namespace {

constexpr const char* kColon = ":";
// Some entry points log with this full-width colon and others with the plain one; nothing but the
// log line depends on it.
constexpr const char* kWideColon = "：";
constexpr size_t kQuoted = 200; // characters of a bad answer quoted in the engine log

// Returns nothing, so that an entry point can log and leave in a single return statement.
void Dropped(const char* answer, const std::string& argument, const char* why) {
    engine::Log::Error("SDK bridge: {} dropped, {}: {}", answer, why,
                       LoginTokenMask::Apply(std::string_view(argument).substr(0, kQuoted)));
}

// A screenshot's name from the Java side: a plain, short file name, nothing that reaches outside
// the data folder.
bool IsPlainFileName(const std::string& name) {
    constexpr size_t kLongest = 100;
    // Refuses ".." anywhere in the name, so "a..b" fails as well. The length is counted in bytes,
    // not characters.
    if (name.empty() || name.size() > kLongest || name == "." || name.find("..") != std::string::npos)
        return false;
    // The byte is unsigned so that UTF-8 bytes from 0x80 up are not taken for control characters;
    // names with accents or Chinese characters pass.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

} // namespace

void AndroidSDKBridge::LogAnswer(const char* name, const char* colon, const std::string& argument) {
    if (isEnableLog) VelorLog(std::string(name) + colon + argument);
}

void AndroidSDKBridge::SdkInitCallBack(const std::string& code) {
    LogAnswer("SdkInitCallBack", kColon, code);
    // Only the exact text "0" is success; any other text, an empty one included, is a failed
    // start.
    tempInitStatus = code == "0" ? kInitSucceeded : kInitFailed;
    DeliverInitResult();
}

void AndroidSDKBridge::LoginCallBack(const std::string& json) {
    LogAnswer("LoginCallBack", kWideColon, json);
    const auto fail = [](const std::string& desc) {
        if (loginResultDelegate) loginResultDelegate(false, "", "", desc);
    };
    // A blank answer is reported as a failed login with an empty description, so the listener
    // still hears an outcome.
    if (aj::IsBlank(json)) return fail("");
    const std::optional<engine::Json> answer = aj::ParseObject(json);
    if (!answer) return Dropped("LoginCallBack", json, "not a JSON object");
    if (!aj::IsString(*answer, "statusCode", "0")) return fail(aj::Text(*answer, "desc"));

    const std::string userId = aj::Text(*answer, "userId");
    const std::string token = aj::Text(*answer, "token");
    // Both values are needed: a status of "0" with either one blank goes to the listener as a
    // failure, and nothing is stored.
    if (aj::IsBlank(userId) || aj::IsBlank(token)) {
        engine::Log::Error("SDK bridge: a login success without a user id or token is a failed login");
        return fail(aj::Text(*answer, "desc"));
    }
    // The token is registered with the mask before it is stored or handed on, so it is already
    // known there when the listener runs.
    LoginTokenMask::Remember(token);
    loginUserId = userId;
    loginUserToken = token;
    if (!loginResultDelegate) return; // kept for the next Login
    // The stored token is cleared before the listener runs, so it is handed over once and a
    // listener that looks at loginUserToken finds it empty. The listener gets the local copy
    // instead; loginUserId stays set.
    loginUserToken.clear();
    loginResultDelegate(true, loginUserId, token, "");
}

void AndroidSDKBridge::LogoutCallBack(const std::string& code) {
    LogAnswer("LogoutCallBack", kWideColon, code);
    if (logoutResultDelegate) logoutResultDelegate(code == "0");
}

void AndroidSDKBridge::ShareCallBack(const std::string& json) {
    LogAnswer("ShareCallBack", kColon, json);
    const std::optional<engine::Json> answer = aj::ParseObject(json);
    if (!answer) return Dropped("ShareCallBack", json, "not a JSON object");
    // Both keys must be there: without platform the answer could not be matched to a slot, and
    // without statusCode the outcome would be unknown.
    if (!aj::Has(*answer, "statusCode") || !aj::Has(*answer, "platform"))
        return Dropped("ShareCallBack", json, "no statusCode or platform");
    const bool ok = aj::IsString(*answer, "statusCode", "0");
    // "FB" picks the first slot and any other platform value falls to the second. The reference
    // avoids copying the callback.
    auto& slot = aj::IsString(*answer, "platform", "FB") ? fbShareResultDelegate : kkShareResultDelegate;
    if (slot) slot(ok);
}

void AndroidSDKBridge::AdCallBack(const std::string& json) {
    LogAnswer("AdCallBack", kColon, json);
    const std::optional<engine::Json> answer = aj::ParseObject(json);
    if (!answer) return Dropped("AdCallBack", json, "not a JSON object");
    const std::optional<int> adType = aj::Integer(*answer, "adType");
    if (!adType) return Dropped("AdCallBack", json, "no readable adType");
    // Checked before callbackType is read, so an answer for a kind outside 1 to 4 leaves without
    // an error line.
    if (*adType < 1 || *adType > 4) return; // a kind of advert the game does not show

    const std::string placement = aj::Text(*answer, "placementName");
    const std::optional<int> callbackType = aj::Integer(*answer, "callbackType");
    // An answer that says nothing readable must still end the wait for the advert.
    if (!callbackType)
        engine::Log::Error("SDK bridge: AdCallBack without a readable callbackType counts as not available");
    // The placement is still passed on with the substitute code, so the listener can tell which
    // request has ended.
    const int code = callbackType.value_or(kAdNotAvailable);
    switch (*adType) {
    case 1:
        // A reward counts only along with a readable code: for adType 1 with "rewarded" set but no
        // callbackType, the listener gets kAdNotAvailable and false.
        if (rewardeVideoAdCallbackDelegate)
            rewardeVideoAdCallbackDelegate(placement, code, callbackType && aj::IsYes(*answer, "rewarded"));
        break;
    case 2:
        if (interstitalAdCallbackDelegate) interstitalAdCallbackDelegate(placement, code);
        break;
    case 3:
        if (bannerAdCallbackDelegate) bannerAdCallbackDelegate(placement, code);
        break;
    case 4:
        // Missing or unreadable credit amounts become 0, which the listener cannot tell from a
        // real 0.
        if (offerwallAdCallbackDelegate)
            offerwallAdCallbackDelegate(placement, code, aj::Integer(*answer, "credits").value_or(0),
                                        aj::Integer(*answer, "totalCredits").value_or(0),
                                        aj::IsYes(*answer, "totalCreditsFlag"));
        break;
    }
}

void AndroidSDKBridge::PayCallBack(const std::string& json) {
    LogAnswer("PayCallBack", kColon, json);
    const std::optional<engine::Json> answer = aj::ParseObject(json);
    if (!answer) return Dropped("PayCallBack", json, "not a JSON object");
    if (!aj::Has(*answer, "statusCode") || !aj::Has(*answer, "gameExtra"))
        return Dropped("PayCallBack", json, "no statusCode or gameExtra");
    // The listener hears of failed payments too, with false and the same gameExtra text. Any
    // statusCode other than "0" counts as failed.
    if (payResultDelegate)
        payResultDelegate(aj::IsString(*answer, "statusCode", "0"), aj::Text(*answer, "gameExtra"));
}

void AndroidSDKBridge::QueryOrderCallBack(const std::string& json) {
    LogAnswer("QueryOrderCallBack", kColon, json);
    // Stays empty when the query failed, which keeps a failure apart from a history without
    // orders: "[]" gives true and an empty list, while a blank answer gives false and no list.
    std::optional<std::vector<engine::Json>> orders;
    if (!aj::IsBlank(json)) {
        // With false as the last argument the parser does not throw. Malformed text gives a
        // discarded value, which is not an array and so takes the same error branch as a valid
        // object or number.
        engine::Json parsed = engine::Json::parse(json, nullptr, false);
        // The elements are moved out rather than copied, so parsed must not be read after this.
        if (parsed.is_array())
            orders.emplace(std::make_move_iterator(parsed.begin()), std::make_move_iterator(parsed.end()));
        else
            engine::Log::Error(
                "SDK bridge: QueryOrderCallBack: the order history is not a JSON array; the query "
                "failed");
    }
    if (queryResultDelegate) queryResultDelegate(orders.has_value(), orders);
}

void AndroidSDKBridge::OnExitCallBack(const std::string& code) {
    LogAnswer("OnExitCallBack", kWideColon, code);
    if (exitResultDelegate) exitResultDelegate(code == "0");
}

void AndroidSDKBridge::SdkLife(const std::string& name) {
    // Any other life-cycle name is ignored without a log line.
    if (name == "onSdkReady" && onSdkReadyDelegate) onSdkReadyDelegate();
}

// The argument is not used: the listener learns that something changed, but not what.
void AndroidSDKBridge::OnSubsOrderUpdated(const std::string&) {
    if (subsOrderUpdatedDelegate) subsOrderUpdatedDelegate();
}

void AndroidSDKBridge::CaptureScreenShots(const std::string& fileName) {
    // The name is checked first because it is used for the file here and joined to the data
    // folder's path below.
    if (!IsPlainFileName(fileName)) return Dropped("CaptureScreenShots", fileName, "not a plain file name");
    // The name is captured by value, because the caller's string may be gone if the result comes
    // after this function has returned.
    engine::ScreenCapture::CaptureScreenshot(fileName, [fileName](bool written) {
        if (!written) {
            engine::Log::Error("SDK bridge: the screenshot '{}' was not written; finishCapture is not called",
                               fileName);
            return;
        }
        // Runs only once the file has been written, so the Java side is not given the path of a
        // missing picture. It gets the full path, while the capture was given the bare name:
        // "shot.png" is reported as the data folder's path followed by "/shot.png".
        CallVoid(Java("finishCapture"),
                 {engine::Application::persistentDataPath().string() + "/" + fileName});
    });
}

} // namespace game
