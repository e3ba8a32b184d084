#pragma once
// What must never reach a log or a trace: the SDK's login token, and the signature of a request
// (with its time stamp, a signature lets anyone repeat the request). The network layer tells the
// mask every token it sends; the mask then hides the token's own value wherever it stands in a
// text, raw or URL-encoded, however the text around it is built. A signature is hidden as the value
// of a "sign=" query key.

#include <string>
#include <string_view>

namespace game {

class SecretMask {
public:
    static constexpr const char* kMasked = "***";

    /// From now on `secret` is hidden, also in its URL-encoded forms. Empty texts are ignored.
    static void Add(std::string_view secret);
    /// Forgets every secret (a test's fresh start).
    static void Clear();
    /// `text` with every known secret and every "sign=" value replaced by "***".
    static std::string Apply(std::string_view text);
};

} // namespace game
