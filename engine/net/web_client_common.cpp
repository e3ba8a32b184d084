// What the desktop's and the browser's web-request clients share: how a request is made, which
// URLs are never fetched, and what an answer's status means.

#include "engine/net/web_client.h"

#include "engine/loop/engine.h"

#include <cctype>

namespace engine {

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

std::string WebClient::Refusal(const std::string& url) {
    std::string scheme = url.substr(0, url.find("://"));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (url.find("://") == std::string::npos || (scheme != "http" && scheme != "https"))
        return "only http and https URLs are fetched";
    return {};
}

WebRequest WebClient::FailedAtOnce(std::shared_ptr<detail::WebTransfer> t, std::string error) {
    t->done = true;
    t->networkError = true;
    t->error = std::move(error);
    return WebRequest(std::move(t));
}

std::string WebClient::StatusError(long status) {
    if (status >= 400) return "HTTP/1.1 " + std::to_string(status);
    // A redirect would carry the signed URL, login token and all, to wherever it points.
    if (status >= 300) return "HTTP/1.1 " + std::to_string(status) + ": a redirect, not followed";
    return {};
}

void WebClient::TellFinished(const WebRequest& finished) {
    for (auto& listener : onFinished) listener(finished);
}

} // namespace engine
