// The engine's web-request client in a browser, on emscripten_fetch (XMLHttpRequest underneath),
// behind the same interface as the desktop's curl client. The browser calls back between frames;
// the answers are kept and handed over in Poll, just before routines resume, as on the desktop.
//
// What the browser decides itself: there is no connect time-out (the total one applies), redirects
// are followed, certificates are the browser's to check, and a page may only reach servers that
// allow its origin.

#include "engine/net/web_client.h"

#include "engine/loop/engine.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// One transfer in the browser, reached through the transfer's `easy` and the fetch's userData.
struct FetchSlot {
    emscripten_fetch_t* fetch = nullptr;
    bool answered = false;
    uint64_t answerNumber = 0; // the order in which the browser answered
    unsigned short status = 0;
    std::string statusText;
    std::string body;
    double startedAt = 0;
};

void OnAnswer(emscripten_fetch_t* fetch) {
    auto* slot = static_cast<FetchSlot*>(fetch->userData);
    if (!slot || slot->answered) return;
    static uint64_t answers = 0;
    slot->answered = true;
    slot->answerNumber = ++answers;
    slot->status = fetch->status;
    slot->statusText = fetch->statusText;
    if (fetch->data && fetch->numBytes > 0)
        slot->body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
}

bool HttpUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

} // namespace

WebClient::WebClient(Engine& engine) {
    engine.beforeRoutines.push_back([this] { Poll(); });
}

WebClient::~WebClient() {
    for (auto& t : m_active) {
        auto* slot = static_cast<FetchSlot*>(t->easy);
        slot->fetch->userData = nullptr; // closing calls back at once: nobody is listening any more
        emscripten_fetch_close(slot->fetch);
        delete slot;
        t->easy = nullptr;
        t->done = true;
        t->networkError = true;
        t->error = "aborted: the engine stopped";
    }
    m_active.clear();
}

WebClient& WebClient::Current() {
    return Engine::Current().Service<WebClient>();
}

WebRequest WebClient::Get(std::string url) {
    auto t = std::make_shared<detail::WebTransfer>();
    t->method = "GET";
    t->url = std::move(url);
    return Start(std::move(t));
}

WebRequest WebClient::PostForm(std::string url, const WebForm& form) {
    auto t = std::make_shared<detail::WebTransfer>();
    t->method = "POST";
    t->url = std::move(url);
    t->body = WebRequest::EncodeForm(form);
    return Start(std::move(t));
}

WebRequest WebClient::Start(std::shared_ptr<detail::WebTransfer> t) {
    if (!HttpUrl(t->url)) {
        t->done = true;
        t->networkError = true;
        t->error = "only http and https URLs are fetched";
        return WebRequest(std::move(t));
    }
    static const char* const kFormHeaders[] = {"Content-Type",
                                               "application/x-www-form-urlencoded;charset=UTF-8", nullptr};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, t->method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(totalTimeout.count());
    attr.onsuccess = &OnAnswer;
    attr.onerror = &OnAnswer;
    if (t->method == "POST") {
        attr.requestHeaders = kFormHeaders;
        attr.requestData = t->body.c_str();
        attr.requestDataSize = t->body.size();
    }
    auto* slot = new FetchSlot;
    slot->startedAt = emscripten_get_now();
    attr.userData = slot;
    slot->fetch = emscripten_fetch(&attr, t->url.c_str());
    if (!slot->fetch) {
        delete slot;
        t->done = true;
        t->networkError = true;
        t->error = "could not start the request";
        return WebRequest(std::move(t));
    }
    t->easy = slot;
    m_active.push_back(t);
    return WebRequest(std::move(t));
}


void WebClient::Poll() {
    std::vector<std::shared_ptr<detail::WebTransfer>> answered;
    for (const auto& t : m_active)
        if (static_cast<FetchSlot*>(t->easy)->answered) answered.push_back(t);
    if (answered.empty()) return;
    std::sort(answered.begin(), answered.end(), [](const auto& a, const auto& b) {
        return static_cast<FetchSlot*>(a->easy)->answerNumber <
               static_cast<FetchSlot*>(b->easy)->answerNumber;
    });
    for (const auto& t : answered) {
        auto* slot = static_cast<FetchSlot*>(t->easy);
        const double seconds = (emscripten_get_now() - slot->startedAt) / 1000.0;
        // 0: no answer at all; 65535: closed before it came.
        const bool noAnswer = slot->status == 0 || slot->status == 0xFFFF;
        t->responseCode = noAnswer ? 0 : slot->status;
        if (noAnswer) {
            t->networkError = true;
            t->error = seconds * 1000 >= static_cast<double>(totalTimeout.count())
                           ? "timed out after " + std::to_string(totalTimeout.count()) + " ms"
                           : "no answer (refused, unreachable or not allowed for this page)";
        } else if (slot->body.size() > maxReplyBytes) {
            t->networkError = true;
            t->error = "the reply is larger than " + std::to_string(maxReplyBytes) + " bytes";
        } else {
            t->text = std::move(slot->body);
            if (slot->status >= 400) t->error = "HTTP/1.1 " + std::to_string(slot->status);
        }
        emscripten_fetch_close(slot->fetch);
        delete slot;
        t->easy = nullptr;
        t->done = true;
        m_active.erase(std::find(m_active.begin(), m_active.end(), t));
        const WebRequest finished(t);
        for (auto& listener : onFinished) listener(finished);
    }
}

} // namespace engine
