#pragma once
// The network layer's request routines: a GET whose reply goes to a callback (the 27-zero text when
// the request fails), and the form post of the order check. Failures are written to the on-screen
// log with the token and signature masked; a status-0 reply sends "NetError" with its error code,
// but a given code at most once per retry interval (about a second, doubling to a minute, reset by
// any success), so a server that refuses every request does not flood the player with toasts. A
// device clock that the server finds more than five minutes off is logged once, as such.

#include "game/net/retry_spacing.h"

#include "engine/loop/routine.h"
#include "engine/net/web_request.h"

#include <functional>
#include <map>
#include <string>

namespace game {

class WebRoutines {
public:
    using Callback = std::function<void(const std::string& reply)>;

    /// What a failed GET hands its callback: 27 zeros, so that position 10 is 0.
    static constexpr const char* kGetFailureText = "000000000000000000000000000";
    /// What a failed form post hands its callback.
    static constexpr const char* kPostFailureText = "yandanshibaishibaishibai";

    /// The GET routine; `callBack` may be empty.
    engine::Routine Get(std::string url, Callback callBack);
    /// The form-post routine; no "NetError" comes of it.
    engine::Routine Post(std::string url, engine::WebForm form, Callback callBack);

    /// Sends "NetError" with a MessageArgs holding `str`.
    static void ShowError(const std::string& str);

private:
    void _OnReply(const std::string& url, const std::string& reply);

    std::map<std::string, RetrySpacing> m_errorSpacing; ///< per error code
    bool m_clockReported = false;
};

} // namespace game
