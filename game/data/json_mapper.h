#pragma once
// The strict JSON object mapper of the records the game exchanges with its servers: a record is
// written as one JSON object with its members in declaration order, and read by assigning each key
// of the text to the member of exactly that name. A key that names no member, text that is not JSON
// and a value that does not fit its member's type are errors; members whose key is missing keep the
// values the record's constructor gave them.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// A text that cannot be read into a record; the message names the record and the key.
class JsonMapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonMapper {
public:
    using Json = nlohmann::ordered_json;
    /// Assigns one member from its JSON value; throws JsonMapError when the value does not fit.
    using Reader = std::function<void(const Json& value, const std::string& where)>;
    struct Member {
        const char* name;
        Reader read;
    };

    /// Parses `text` as one JSON object and hands each key to the member of that name.
    static void Read(std::string_view text, const char* record, const std::vector<Member>& members);
    /// The same for an already parsed value (a nested object).
    static void ReadObject(const Json& object, const char* record, const std::vector<Member>& members);
    /// Compact JSON text (no blanks), UTF-8.
    static std::string Write(const Json& object);

    static int32_t ToInt(const Json& value, const std::string& where);
    /// A JSON string; null reads as the empty text.
    static std::string ToText(const Json& value, const std::string& where);
    static std::vector<int32_t> ToIntArray(const Json& value, const std::string& where);
};

} // namespace game
