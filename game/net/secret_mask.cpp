#include "game/net/secret_mask.h"

#include "game/net/request_signing.h"

#include "engine/net/web_request.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace game {

namespace {

// Log lines may come from any thread.
std::mutex g_mutex;
std::vector<std::string> g_forms; // every form of every secret, longest first

bool IsSignatureChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The value of every "sign=" key of a query: after '?' or '&', up to the first character that
// cannot be part of a digest.
std::string MaskSignatures(std::string text) {
    constexpr std::string_view kKey = "sign=";
    for (size_t at = text.find(kKey); at != std::string::npos; at = text.find(kKey, at + 1)) {
        if (at == 0 || (text[at - 1] != '?' && text[at - 1] != '&')) continue;
        const size_t start = at + kKey.size();
        size_t end = start;
        while (end < text.size() && IsSignatureChar(text[end])) ++end;
        if (end > start) text.replace(start, end - start, SecretMask::kMasked);
    }
    return text;
}

} // namespace

void SecretMask::Add(std::string_view secret) {
    if (secret.empty()) return;
    const std::string forms[] = {std::string(secret), RequestSigning::UrlEncode(secret),
                                 engine::WebRequest::EncodeForm({{"", std::string(secret)}}).substr(1)};
    std::lock_guard lock(g_mutex);
    for (const std::string& form : forms)
        if (std::find(g_forms.begin(), g_forms.end(), form) == g_forms.end()) g_forms.push_back(form);
    std::stable_sort(g_forms.begin(), g_forms.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void SecretMask::Clear() {
    std::lock_guard lock(g_mutex);
    g_forms.clear();
}

std::string SecretMask::Apply(std::string_view text) {
    std::string out;
    {
        std::lock_guard lock(g_mutex);
        // One pass from left to right: at each position the longest secret that starts there.
        out.reserve(text.size());
        for (size_t at = 0; at < text.size();) {
            const auto hit = std::find_if(g_forms.begin(), g_forms.end(), [&](const std::string& form) {
                return text.compare(at, form.size(), form) == 0;
            });
            if (hit == g_forms.end()) {
                out += text[at++];
                continue;
            }
            out += kMasked;
            at += hit->size();
        }
    }
    return MaskSignatures(std::move(out));
}

} // namespace game
