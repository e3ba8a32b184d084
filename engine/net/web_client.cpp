/*
 * Runs HTTP transfers on one curl multi handle without blocking the frame. Start configures an
 * easy handle and hands it to curl, Poll lets curl move on and collects completions, and Finish
 * turns each into a result and frees the curl side. A transfer is held in m_active from Start to
 * Finish, which keeps alive the object that the write callback fills. Each easy handle carries its
 * EasyData as private data, so whoever cleans up the handle must also delete that.
 */
#include "engine/net/web_client.h"

#include "engine/base/error.h"
#include "engine/loop/engine.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

struct WriteTarget {
    detail::WebTransfer* transfer;
    size_t limit;
    bool overflow = false;
};

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* target = static_cast<WriteTarget*>(user);
    const size_t n = size * count;
    // A chunk that would pass the limit is dropped whole: with a limit of 100 and 90 bytes held,
    // 20 more fail and the text stays at 90.
    if (target->transfer->text.size() + n > target->limit) {
        target->overflow = true;
        return 0; // makes curl fail the transfer with CURLE_WRITE_ERROR
    }
    target->transfer->text.append(data, n);
    return n;
}

// Per-transfer data that curl refers to while the transfer runs.
struct EasyData {
    WriteTarget target;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

void GlobalInit() {
    static std::once_flag once;
    // If the lambda throws, the flag stays unset and the next client tries again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw EngineError("web requests: curl_global_init failed");
    });
}

} // namespace

WebClient::WebClient(Engine& engine) {
    GlobalInit();
    m_multi = curl_multi_init();
    if (!m_multi) throw EngineError("web requests: curl_multi_init failed");
    engine.beforeRoutines.push_back([this] { Poll(); });
}

WebClient::~WebClient() {
    // Transfers still held by a WebRequest are marked done and failed, so their holders see an
    // end; onFinished is not told.
    for (auto& t : m_active) {
        auto* easy = static_cast<CURL*>(t->easy);
        EasyData* data = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&data));
        curl_multi_remove_handle(static_cast<CURLM*>(m_multi), easy);
        curl_easy_cleanup(easy);
        delete data;
        t->easy = nullptr;
        t->done = true;
        t->networkError = true;
        t->error = "aborted: the engine stopped";
    }
    m_active.clear();
    curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

WebRequest WebClient::Start(std::shared_ptr<detail::WebTransfer> t) {
    if (std::string refusal = Refusal(t->url); !refusal.empty()) return FailedAtOnce(std::move(t), refusal);
    CURL* easy = curl_easy_init();
    if (!easy) return FailedAtOnce(std::move(t), "could not start the request");
    auto* data = new EasyData{WriteTarget{t.get(), maxReplyBytes}};
    curl_easy_setopt(easy, CURLOPT_PRIVATE, data);
    curl_easy_setopt(easy, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &data->target);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, data->errorBuffer);
    if (t->method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->body.size()));
        // curl keeps this pointer without copying, so t->body must not change until the transfer
        // ends; the explicit size lets it contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->body.c_str());
    }
    const CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy);
    if (added != CURLM_OK) {
        curl_easy_cleanup(easy);
        delete data;
        return FailedAtOnce(std::move(t),
                            std::string("could not start the request: ") + curl_multi_strerror(added));
    }
    t->easy = easy;
    m_active.push_back(t);
    // Start at once: connecting begins now rather than a frame later.
    int running = 0;
    // A transfer that fails already here is still finished by a later Poll, so Start never calls
    // the listeners for it.
    curl_multi_perform(static_cast<CURLM*>(m_multi), &running);
    return WebRequest(std::move(t));
}

void WebClient::Poll() {
    if (m_active.empty()) return;
    auto* multi = static_cast<CURLM*>(m_multi);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    // The handle and result are passed by value, because msg is no longer valid once Finish
    // removes the handle.
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
}

void WebClient::Finish(void* handle, int code) {
    auto* easy = static_cast<CURL*>(handle);
    auto it = std::find_if(m_active.begin(), m_active.end(), [&](const auto& t) { return t->easy == easy; });
    EasyData* data = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&data));
    if (it != m_active.end()) {
        detail::WebTransfer& t = **it;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        t.responseCode = status;
        if (code != CURLE_OK) {
            // Overflow is tested first, as curl itself only knows that the write callback failed.
            t.networkError = true;
            if (data && data->target.overflow)
                t.error = "the reply is larger than " + std::to_string(maxReplyBytes) + " bytes";
            else if (data && data->errorBuffer[0])
                t.error = data->errorBuffer;
            else
                t.error = curl_easy_strerror(static_cast<CURLcode>(code));
        } else {
            // curl reports success for a complete answer of 302 too, so the status decides here,
            // and networkError is left alone.
            t.error = StatusError(status);
        }
        t.easy = nullptr;
        t.done = true;
        // Copied and erased before the listeners run: one that starts a request would push into
        // m_active and could invalidate the iterator.
        const WebRequest finished(*it);
        m_active.erase(it);
        TellFinished(finished);
    }
    curl_multi_remove_handle(static_cast<CURLM*>(m_multi), easy);
    curl_easy_cleanup(easy);
    // Deleted last, since the handle points at its error buffer and write target until it is
    // cleaned up.
    delete data;
}

} // namespace engine
