/*
 * Runs each request as a coroutine and hands the callback one text, either the reply or a fixed
 * failure text. A GET reply then goes through _OnReply, which logs refusals and spaces out
 * NetError for each error code; a form post stops at logging. The spacing and the clock flag are
 * members that a GET uses after it resumes, so the WebRoutines object must outlive its running
 * requests.
 */
#include "game/net/web_routines.h"

#include "game/core/dispatcher.h"
#include "game/core/event_name.h"
#include "game/core/message_args.h"
#include "game/net/logw.h"
#include "game/net/reply_status.h"
#include "game/net/secret_mask.h"

#include "engine/base/log.h"
#include "engine/loop/engine.h"

namespace game {

namespace {

double Now() {
    return engine::Engine::Current().clock().realtimeSinceStartup();
}

void LogMasked(const std::string& text) {
    Logw::Log(SecretMask::Apply(text));
}

} // namespace

// The URL and callback are taken by value so that they live in the coroutine's frame while it is
// suspended; references could dangle by the time it resumes.
engine::Routine WebRoutines::Get(std::string url, Callback callBack) {
    engine::WebRequest request = engine::WebRequest::Get(url);
    co_await request;
    if (request.failed()) {
        LogMasked(url + " " + request.error());
        if (callBack) callBack(kGetFailureText);
        co_return;
    }
    const std::string reply = request.text();
    // The callback runs before _OnReply, so the caller has handled the reply by the time NetError
    // is sent.
    if (callBack) callBack(reply);
    _OnReply(url, reply);
}

engine::Routine WebRoutines::Post(std::string url, engine::WebForm form, Callback callBack) {
    engine::WebRequest request = engine::WebRequest::PostForm(url, form);
    co_await request;
    if (request.failed()) {
        LogMasked(request.error());
        if (callBack) callBack(kPostFailureText);
        co_return;
    }
    const std::string reply = request.text();
    if (callBack) callBack(reply);
    if (!ReplyStatus::IsSuccess(reply)) LogMasked(url + " " + reply);
}

void WebRoutines::ShowError(const std::string& str) {
    auto args = std::make_shared<MessageArgs>();
    args->message = str;
    Dispatcher::Instance().Notify(EventName::NetError, args);
}

void WebRoutines::_OnReply(const std::string& url, const std::string& reply) {
    if (ReplyStatus::IsSuccess(reply)) {
        // One successful GET, whatever its URL, resets the spacing of all error codes and lets the
        // clock message be logged again.
        m_errorSpacing.clear();
        m_clockReported = false;
        return;
    }
    LogMasked(url + " " + reply);
    const std::optional<std::string> code = ReplyStatus::ErrorCode(reply);
    if (!code) return;
    if (*code == ReplyStatus::kStaleTime && !m_clockReported) {
        m_clockReported = true;
        const char* text = "NetWork: the server refuses the device's time stamps (error 1004): the device "
                           "clock is more than five minutes off; requests fail until it is set right";
        engine::Log::Error("{}", text);
        Logw::Log(text);
    }
    // A code seen for the first time gets a fresh entry, which is due at once. If it is shown at 0
    // s, a repeat at 0.5 s is dropped, one at 1 s is shown, and the next must wait until 3 s.
    RetrySpacing& spacing = m_errorSpacing[*code];
    if (!spacing.Due(Now())) return;
    spacing.Failed(Now());
    ShowError(*code);
}

} // namespace game
