#include "server/param_text.h"

#include <algorithm>

namespace game::server {

namespace {

// One look at each '&' of the value, however many keys there are: the name it starts runs to the
// next '=' (keys hold neither '&' nor '=').
template <class IsKey> bool NamesAKey(std::string_view value, IsKey isKey) {
    for (size_t at = value.find('&'); at != std::string_view::npos; at = value.find('&', at + 1)) {
        const std::string_view rest = value.substr(at + 1);
        const size_t equals = rest.find('=');
        if (equals != std::string_view::npos && isKey(rest.substr(0, equals))) return true;
    }
    return false;
}

} // namespace

std::optional<ParamText::Pairs> ParamText::Read(std::string_view text, const std::vector<std::string>& keys) {
    Pairs pairs;
    size_t at = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string head = (i == 0 ? "" : "&") + keys[i] + "=";
        if (text.substr(at, head.size()) != head) return std::nullopt;
        at += head.size();
        size_t end = text.size();
        if (i + 1 < keys.size()) {
            end = text.find("&" + keys[i + 1] + "=", at);
            if (end == std::string_view::npos) return std::nullopt;
        }
        pairs.emplace_back(keys[i], std::string(text.substr(at, end - at)));
        at = end;
    }
    // A value runs up to the next expected key, so a key given twice hides inside a value.
    for (const auto& [key, value] : pairs)
        if (HoldsKey(value, keys)) return std::nullopt;
    return pairs;
}

bool ParamText::HoldsKey(std::string_view value, const std::vector<std::string>& keys) {
    return NamesAKey(value, [&](std::string_view name) {
        return std::find(keys.begin(), keys.end(), name) != keys.end();
    });
}

bool ParamText::HoldsKey(std::string_view value, const KeySet& keys) {
    return NamesAKey(value, [&](std::string_view name) { return keys.contains(name); });
}

std::string ParamText::Value(const Pairs& pairs, std::string_view key) {
    for (const auto& [k, v] : pairs)
        if (k == key) return v;
    return {};
}

} // namespace game::server
