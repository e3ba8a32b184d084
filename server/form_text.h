#pragma once
// Decodes application/x-www-form-urlencoded text, the form of both a request's query and a form
// post's body: name=value pairs joined by '&', '+' for a space, %XX for any byte. (The HTTP layer's
// own query decoding keeps '+' as it is, which would break every signature over a text with a
// space, so the server reads the raw text itself.)

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::server {

class FormText {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    /// The fields in their order, or nothing when a '%' is not followed by two hexadecimal digits.
    static std::optional<Fields> Decode(std::string_view text);
    /// The query of a request target ("/path?query"), decoded; empty without a query.
    static std::optional<Fields> Query(std::string_view target);
    /// How often `name` occurs.
    static size_t Count(const Fields& fields, std::string_view name);
    /// The first value of `name` (empty when absent).
    static std::string Value(const Fields& fields, std::string_view name);
};

} // namespace game::server
