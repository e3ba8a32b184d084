// The engine's web-request client in a browser, on the page's fetch() (fetch_library.js), behind
// the same interface as the desktop's curl client. The browser answers between frames; Poll hands
// the answers over, just before routines resume, in the order in which they came.
//
// What the browser decides itself: there is no connect time-out (the total one applies),
// certificates are the browser's to check, and a page may only reach servers that allow its
// origin. A redirect is never followed; the browser does not tell its status, so it is a failed
// transfer without one.

#include "engine/net/web_client.h"

#include "engine/loop/engine.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

extern "C" {
int pillar_fetch_start(const char* method, const char* url, const char* body, size_t bodySize,
                       int32_t timeoutMs, int32_t maxBytes);
void pillar_fetch_outcome(int id, int32_t* out);
void pillar_fetch_copy(int id, char* to);
void pillar_fetch_close(int id);
}

namespace engine {

namespace {

// What fetch_library.js reports of a transfer.
enum class Outcome : int32_t { Running = 0, Answered, NoAnswer, TimedOut, TooLarge, Redirect };

struct FetchOutcome {
    Outcome outcome = Outcome::Running;
    int32_t order = 0; ///< the order in which the browser finished it
    int32_t status = 0;
    int32_t size = 0;
};

FetchOutcome OutcomeOf(int id) {
    int32_t values[4] = {};
    pillar_fetch_outcome(id, values);
    return {static_cast<Outcome>(values[0]), values[1], values[2], values[3]};
}

// JavaScript's numbers are signed 32-bit ones on the way over.
template <typename T> int32_t Int32(T value) {
    return static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(value), INT32_MAX));
}

// The transfer's number in the page, kept in the transfer's handle while it runs.
int IdOf(const detail::WebTransfer& t) {
    return static_cast<int>(reinterpret_cast<intptr_t>(t.easy));
}

} // namespace

WebClient::WebClient(Engine& engine) {
    engine.beforeRoutines.push_back([this] { Poll(); });
}

WebClient::~WebClient() {
    for (auto& t : m_active) {
        pillar_fetch_close(IdOf(*t));
        t->easy = nullptr;
        t->done = true;
        t->networkError = true;
        t->error = "aborted: the engine stopped";
    }
    m_active.clear();
}

WebRequest WebClient::Start(std::shared_ptr<detail::WebTransfer> t) {
    if (std::string refusal = Refusal(t->url); !refusal.empty()) return FailedAtOnce(std::move(t), refusal);
    const bool post = t->method == "POST";
    const int id = pillar_fetch_start(t->method.c_str(), t->url.c_str(), post ? t->body.c_str() : nullptr,
                                      t->body.size(), Int32(totalTimeout.count()), Int32(maxReplyBytes));
    t->easy = reinterpret_cast<void*>(static_cast<intptr_t>(id));
    m_active.push_back(t);
    return WebRequest(std::move(t));
}

void WebClient::Poll() {
    std::vector<std::pair<FetchOutcome, std::shared_ptr<detail::WebTransfer>>> finished;
    for (const auto& t : m_active)
        if (const FetchOutcome o = OutcomeOf(IdOf(*t)); o.outcome != Outcome::Running)
            finished.emplace_back(o, t);
    if (finished.empty()) return;
    std::sort(finished.begin(), finished.end(),
              [](const auto& a, const auto& b) { return a.first.order < b.first.order; });
    for (const auto& [o, t] : finished) {
        const int id = IdOf(*t);
        t->networkError = o.outcome != Outcome::Answered;
        t->responseCode = o.outcome == Outcome::Answered ? o.status : 0;
        switch (o.outcome) {
        case Outcome::Answered:
            t->text.resize(static_cast<size_t>(o.size));
            pillar_fetch_copy(id, t->text.data());
            t->error = StatusError(o.status);
            break;
        case Outcome::TimedOut:
            t->error = "timed out after " + std::to_string(totalTimeout.count()) + " ms";
            break;
        case Outcome::TooLarge:
            t->error = "the reply is larger than " + std::to_string(maxReplyBytes) + " bytes";
            break;
        case Outcome::Redirect:
            t->error = "a redirect, not followed";
            break;
        default:
            t->error = "no answer (refused, unreachable or not allowed for this page)";
            break;
        }
        pillar_fetch_close(id);
        t->easy = nullptr;
        t->done = true;
        m_active.erase(std::find(m_active.begin(), m_active.end(), t));
        TellFinished(WebRequest(t));
    }
}

} // namespace engine
