#pragma once
// The engine's web-request client: every transfer of one engine on one curl multi handle, driven
// without blocking once a frame (just before routines resume). Made on first use as an engine
// service: Engine::Current().Service<WebClient>().
//
// Every transfer has a connect time-out of 10 s and a total time-out of 30 s, so a server that never
// answers cannot hold a report queue for ever; TLS certificates and host names are always checked.
// Redirects are never followed: an answer of 300 to 399 is a failed request.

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
    /// Between frames: drives the transfers on until none is still running (or `longest` has
    /// passed), finishing none of them; the next frame's Poll delivers them as always. The headless
    /// runner waits so, and its runs give the same trace however fast a server answers. The browser
    /// cannot wait: there it returns at once.
    void Settle(std::chrono::milliseconds longest);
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
    void Finish(void* easy, int curlCode);

    void* m_multi = nullptr;
    std::vector<std::shared_ptr<detail::WebTransfer>> m_active;
};

} // namespace engine
