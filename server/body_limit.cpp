/*
 * Bounds request bodies in two stages. Refusal judges the headers alone and returns a status or 0;
 * Read then counts the bytes of a body that the route takes in itself, since a chunked one states
 * no length.
 */
#include "server/body_limit.h"

#include "server/text_check.h"

#include <algorithm>
#include <cctype>

namespace game::server {

namespace {

// The unsigned char parameter matters: tolower is undefined for negative char values.
bool SameText(std::string a, std::string_view b) {
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
    return a == b;
}

// The methods whose body the HTTP layer reads before routing.
bool ReadsBody(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE" || method == "PRI";
}

} // namespace

int BodyLimit::Refusal(const httplib::Request& req, size_t maxBytes, bool readsItself) {
    for (const char* framing : {"Content-Length", "Transfer-Encoding", "Content-Encoding"})
        if (req.get_header_value_count(framing) > 1) return 400; // which one would count is unclear
    if (req.has_header("Content-Encoding") && !SameText(req.get_header_value("Content-Encoding"), "identity"))
        return 415;
    if (req.has_header("Transfer-Encoding")) {
        // An unknown coding gets 501 on every route; chunked gets 411 only where the route does
        // not read through Read.
        if (!SameText(req.get_header_value("Transfer-Encoding"), "chunked")) return 501;
        if (!readsItself) return 411;
    }
    if (req.has_header("Content-Length")) {
        const std::string length = req.get_header_value("Content-Length");
        // Checked first because stoull throws on text without a leading number.
        if (!TextCheck::Digits(length)) return 400;
        if (std::stoull(length) > maxBytes) return 413;
    } else if (ReadsBody(req.method) && !readsItself && !req.has_header("Transfer-Encoding")) {
        return 411; // the body would run until the connection closes
    }
    return 0;
}

bool BodyLimit::Read(const httplib::ContentReader& reader, size_t maxBytes, std::string& body) {
    bool tooLong = false;
    reader([&](const char* data, size_t length) {
        // Subtracting avoids a sum that could overflow. It needs a body that starts within the
        // limit: with 10 allowed and 8 held, a piece of 3 is refused.
        if (length > maxBytes - body.size()) {
            tooLong = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    return !tooLong;
}

} // namespace game::server
