#pragma once
// How the game server's endpoints answer: JSON text, and the plain success every report gets.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

namespace game::server {

using Json = nlohmann::ordered_json;

inline constexpr const char* kJson = "application/json; charset=utf-8";
inline constexpr const char* kOk = R"({"status":1})";

inline std::string JsonText(const Json& body) {
    // Whatever was stored is answerable, even a text that slipped in before the UTF-8 check.
    return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

inline void Reply(httplib::Response& res, const Json& body) {
    res.set_content(JsonText(body), kJson);
}

} // namespace game::server
