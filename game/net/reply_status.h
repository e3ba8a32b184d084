#pragma once
// What a reply of the game server or of the SDK servers says. It is a success when its character
// at position 10 is the digit 1 ({"status":1…); a failure ({"status":0…) may name its cause in
// "errorcode". Some causes can never pass however often the same request is repeated.

#include <optional>
#include <string>
#include <string_view>

namespace game {

class ReplyStatus {
public:
    /// The query itself is malformed (a key missing or repeated).
    static constexpr std::string_view kBadRequest = "1001";
    /// The device's time stamp is more than the allowed five minutes off the server's clock.
    static constexpr std::string_view kStaleTime = "1004";
    /// The parameter text is not what the endpoint takes.
    static constexpr std::string_view kBadParameters = "1005";
    /// The server keeps no player record for the user asked for (the player-info read).
    static constexpr std::string_view kNoRecord = "1006";

    /// GetIndex(reply, 10) is "1".
    static bool IsSuccess(std::string_view reply);
    /// The "errorcode" of a status-0 reply as text (a number's digits, a string's content); nothing
    /// for any other reply, or one that is not a JSON object.
    static std::optional<std::string> ErrorCode(std::string_view reply);
    /// A refusal of the report itself: sending it again would be refused again.
    static bool IsRefusedForGood(std::string_view errorCode);
};

} // namespace game
