#pragma once
// One HTTP transfer, awaited by a routine:
//
//     Routine NetWork::Request(std::string url) {
//         WebRequest request = WebRequest::Get(url);
//         co_await request;
//         if (request.failed()) Logw::Log(url + " " + request.error());
//         else Use(request.text());
//     }
//
// The transfer runs in the background of the engine's WebClient, which polls it once a frame just
// before routines resume; a routine waiting on it resumes in the frame in which it finished (never
// in the frame in which the wait began).

#include "engine/loop/routine.h"

#include "engine/base/coroutine.h"
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class WebClient;

/// Fields of an HTML form, in the order in which they are sent.
using WebForm = std::vector<std::pair<std::string, std::string>>;

namespace detail {
/// What a transfer is and what came of it; shared by the request handles and the client.
struct WebTransfer {
    std::string method;
    std::string url;
    std::string body; ///< form text for POST
    bool done = false;
    bool networkError = false;
    long responseCode = 0;
    std::string text;
    std::string error;
    void* easy = nullptr; ///< the client's handle of the transfer while in flight
};
} // namespace detail

class WebRequest {
public:
    /// An empty handle: done at once, a network error "no request".
    WebRequest();

    /// Starts an HTTP GET on the current engine's client.
    static WebRequest Get(std::string url);
    /// Starts an HTML form post (application/x-www-form-urlencoded, UTF-8) on the current engine's client.
    static WebRequest PostForm(std::string url, const WebForm& form);
    /// The form encoded as a request body: name=value pairs joined by '&', every byte outside
    /// A-Z a-z 0-9 - . _ ~ written as %XX.
    static std::string EncodeForm(const WebForm& form);

    const std::string& url() const { return m_state->url; }
    const std::string& method() const { return m_state->method; }
    bool isDone() const { return m_state->done; }
    /// No answer: no connection, DNS failure, time-out, TLS failure, aborted.
    bool isNetworkError() const { return m_state->done && m_state->networkError; }
    /// An answer with a status of 400 or more, or a redirect (300 to 399), which is not followed.
    bool isHttpError() const {
        return m_state->done && !m_state->networkError && m_state->responseCode >= 300;
    }
    /// Either kind of failure.
    bool failed() const { return isNetworkError() || isHttpError(); }
    /// The HTTP status of the answer, 0 without one.
    long responseCode() const { return m_state->responseCode; }
    /// The reply body as text (also for an HTTP error status).
    const std::string& text() const { return m_state->text; }
    /// What went wrong, empty on success.
    const std::string& error() const { return m_state->error; }

    bool await_ready() const noexcept { return m_state->done; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    const WebRequest& await_resume() const noexcept { return *this; }

private:
    friend class WebClient;
    explicit WebRequest(std::shared_ptr<detail::WebTransfer> state) : m_state(std::move(state)) {}
    std::shared_ptr<detail::WebTransfer> m_state;
};

} // namespace engine
