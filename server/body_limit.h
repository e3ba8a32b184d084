#pragma once
// Request bodies, bounded whatever their framing. The HTTP layer caps a body of a stated length,
// but would read a chunked body, a body that runs until the connection closes, or a compressed
// body that it expands, without any limit. So a request is refused before its body is read unless
// it states a length within the limit; only the routes that read their bodies through Read also
// take a chunked body, which is cut off as soon as it passes the limit.

#include <httplib.h>

#include <cstddef>
#include <string>

namespace game::server {

class BodyLimit {
public:
    /// The HTTP status that refuses `req` before its body is read (411, 413, 415 or 501), or 0.
    /// `readsItself`: the route reads its body through Read.
    static int Refusal(const httplib::Request& req, size_t maxBytes, bool readsItself);
    /// Reads the body through `reader` into `body`; false as soon as it is longer than `maxBytes`.
    static bool Read(const httplib::ContentReader& reader, size_t maxBytes, std::string& body);
};

} // namespace game::server
