#pragma once
// Keeps the SDK login token out of every log line and trace. A login answer's "token" member is
// masked wherever it stands, and every token the bridge has received is masked wherever it turns
// up later (a log line that quotes it). The tokens themselves are kept by SecretMask, the one list
// of secrets that the network layer's logs, the bridge's logs and the trace all mask.
//
//     LoginTokenMask::Apply(R"({"statusCode":"0","token":"abc123"})")  // {"statusCode":"0","token":"***"}

#include <string>
#include <string_view>

namespace game {

class LoginTokenMask {
public:
    static constexpr std::string_view kMask = "***";

    /// `text` with every "token" member's value and every remembered token replaced by ***.
    static std::string Apply(std::string_view text);
    /// Masks `token` from now on, everywhere SecretMask masks (tokens shorter than four characters
    /// are masked as members only).
    static void Remember(const std::string& token);
    /// Forgets every remembered secret (a new run).
    static void Forget();
};

} // namespace game
