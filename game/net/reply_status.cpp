/*
 * Reads a reply in two steps: the character at position 10 tells success from failure, and the
 * JSON is parsed only for a failure.
 */
#include "game/net/reply_status.h"

#include "game/net/util_tools.h"

#include <nlohmann/json.hpp>

namespace game {

bool ReplyStatus::IsSuccess(std::string_view reply) {
    return UtilTools::GetIndex(reply, 10) == "1";
}

std::optional<std::string> ReplyStatus::ErrorCode(std::string_view reply) {
    if (UtilTools::GetIndex(reply, 10) != "0") return std::nullopt;
    try {
        const nlohmann::json j = nlohmann::json::parse(reply);
        if (!j.is_object()) return std::nullopt;
        const auto it = j.find("errorcode");
        if (it == j.end()) return std::nullopt;
        // A string gives its content without quotes, and `dump()` turns the number 1001 into the
        // text 1001, so both forms match the constants.
        return it->is_string() ? it->get<std::string>() : it->dump();
    } catch (const nlohmann::json::exception&) {
        // A status-0 reply that is not JSON carries no error code.
        return std::nullopt;
    }
}

bool ReplyStatus::IsRefusedForGood(std::string_view errorCode) {
    return errorCode == kBadRequest || errorCode == kBadParameters;
}

} // namespace game
