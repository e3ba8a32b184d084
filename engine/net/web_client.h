#pragma once
// The engine's web-request client: every transfer of one engine, driven without blocking once a
// frame (just before routines resume). Made on first use as an engine service:
// Engine::Current().Service<WebClient>(). On the desktop the transfers run on one curl multi handle
// (web_client.cpp), in a browser on its fetch() (web_client_fetch.cpp); what both share is in
// web_client_common.cpp.
//
// Only http and https URLs are fetched. Every transfer has a connect time-out of 10 s and a total
// time-out of 30 s, so a server that never answers cannot hold a report queue for ever; TLS
// certificates and host names are always checked. Redirects are never followed: an answer of 300
// to 399 is a failed request.

#include "engine/net/web_request.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

class WebClient {
public:
    explicit WebClient(Engine& engine);
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    /// The current engine's client.
    static WebClient& Current();

    WebRequest Get(std::string url);
    WebRequest PostForm(std::string url, const WebForm& form);

    /// Moves every transfer on and finishes those that are complete. Called by the frame.
    void Poll();
    /// Transfers started and not yet finished.
    size_t inFlight() const { return m_active.size(); }

    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    /// A reply longer than this is cut off and the transfer fails.
    size_t maxReplyBytes = 16u << 20;
    /// Told about every transfer when it has finished (the headless runner's trace).
    std::vector<std::function<void(const WebRequest&)>> onFinished;

private:
    WebRequest Start(std::shared_ptr<detail::WebTransfer> transfer);
    /// The refusal of a URL that is not fetched at all, empty for one that is.
    static std::string Refusal(const std::string& url);
    /// A transfer that failed before it began, finished at once.
    static WebRequest FailedAtOnce(std::shared_ptr<detail::WebTransfer> transfer, std::string error);
    /// What an answer's status makes of the transfer: empty for success, else the error.
    static std::string StatusError(long status);
    void TellFinished(const WebRequest& finished);
    void Finish(void* easy, int curlCode);

    void* m_multi = nullptr;
    std::vector<std::shared_ptr<detail::WebTransfer>> m_active;
};

} // namespace engine
