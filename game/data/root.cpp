/*
 * Maps the server's reply to and from JSON, leaving the nested object to Data.
 */
#include "game/data/root.h"

namespace game {

Root Root::FromJson(std::string_view text) {
    Root r;
    using J = JsonMapper::Json;
    JsonMapper::Read(
        text, "Root",
        {{"status", [&](const J& v, const std::string& where) { r.m_status = JsonMapper::ToInt(v, where); }},
         {"data", [&](const J& v, const std::string& where) {
              // Refuses null as well, with an error that names "Root.data".
              if (!v.is_object()) throw JsonMapError(where + ": wants an object, not " + v.dump());
              r.m_data = Data::FromJsonValue(v);
          }}});
    return r;
}

std::string Root::ToJson() const {
    JsonMapper::Json j = JsonMapper::Json::object();
    // The ordered JSON type keeps insertion order, so status must be inserted first for its digit
    // to land at position 10.
    j["status"] = m_status;
    j["data"] = m_data.ToJsonValue();
    return JsonMapper::Write(j);
}

} // namespace game
