#include "server/param_text.h"

namespace game::server {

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
    return pairs;
}

std::string ParamText::Value(const Pairs& pairs, std::string_view key) {
    for (const auto& [k, v] : pairs)
        if (k == key) return v;
    return {};
}

} // namespace game::server
