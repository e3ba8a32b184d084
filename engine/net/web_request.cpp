/*
 * Starts transfers on the current engine's client, encodes form bodies and lets a routine wait for
 * the answer through state that handle and client share.
 */
#include "engine/net/web_request.h"

#include "engine/net/web_client.h"

namespace engine {

// Already done, so awaiting an empty handle goes on at once, and the accessors still have a state
// to read.
WebRequest::WebRequest() : m_state(std::make_shared<detail::WebTransfer>()) {
    m_state->done = true;
    m_state->networkError = true;
    m_state->error = "no request";
}

WebRequest WebRequest::Get(std::string url) {
    return WebClient::Current().Get(std::move(url));
}

WebRequest WebRequest::PostForm(std::string url, const WebForm& form) {
    return WebClient::Current().PostForm(std::move(url), form);
}

std::string WebRequest::EncodeForm(const WebForm& form) {
    static const char* kHex = "0123456789ABCDEF";
    auto append = [](std::string& out, const std::string& text) {
        for (unsigned char c : text) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '.' || c == '_' || c == '~') {
                out += static_cast<char>(c);
            } else {
                // A space (0x20) becomes %20, not '+'; c being unsigned keeps UTF-8 bytes from
                // 0x80 up within kHex.
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
    };
    std::string out;
    for (const auto& [name, value] : form) {
        if (!out.empty()) out += '&';
        append(out, name);
        out += '=';
        append(out, value);
    }
    return out;
}

void WebRequest::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineState& s = detail::Suspending(h);
    s.wait = WaitKind::Until;
    // Captures the shared state, not this handle, so the test stays valid if the handle goes
    // first.
    s.until = [state = m_state] { return state->done; };
}

} // namespace engine
