#pragma once
// Reads the parameter text of a game request ("version=1.0&devOs=1&…") against the keys that its
// endpoint expects, in their order. Values are written plainly by the game, so a value may itself
// hold '&' or '=': each value runs up to the next expected "&key=". A key may appear only once.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::server {

class ParamText {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    using KeySet = std::set<std::string, std::less<>>;

    /// The pairs, or nothing when the text does not hold exactly these keys in this order, each once
    /// ("step=9&step=1" holds "step" twice, not a step of "9&step=1").
    static std::optional<Pairs> Read(std::string_view text, const std::vector<std::string>& keys);
    /// Whether `value` holds "&key=" for one of `keys`, the way a key that follows it would be
    /// written.
    static bool HoldsKey(std::string_view value, const std::vector<std::string>& keys);
    static bool HoldsKey(std::string_view value, const KeySet& keys);
    /// The value of `key` in `pairs` (empty when absent).
    static std::string Value(const Pairs& pairs, std::string_view key);
};

} // namespace game::server
