/*
 * Converts the user's entry to and from a JSON object. The info text stays an opaque string here:
 * its own JSON is not parsed, so errors in it surface where that text is read.
 */
#include "game/data/data.h"

namespace game {

Data Data::FromJsonValue(const JsonMapper::Json& object) {
    Data d;
    using J = JsonMapper::Json;
    JsonMapper::ReadObject(
        object, "Data",
        {{"user_id",
          [&](const J& v, const std::string& where) { d.m_user_id = JsonMapper::ToText(v, where); }},
         {"info", [&](const J& v, const std::string& where) { d.m_info = JsonMapper::ToText(v, where); }}});
    return d;
}

JsonMapper::Json Data::ToJsonValue() const {
    JsonMapper::Json j = JsonMapper::Json::object();
    j["user_id"] = m_user_id;
    j["info"] = m_info;
    return j;
}

} // namespace game
