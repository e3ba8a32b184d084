// The development server's reading of parameter texts and queries on any text. The first line of
// an input is the endpoint's keys, separated by commas; the rest is the text.

#include "server/form_text.h"
#include "server/param_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string_view keyLine = input.substr(0, newline);
    const std::string_view text =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    std::vector<std::string> keys;
    for (size_t at = 0; at <= keyLine.size();) {
        const size_t comma = std::min(keyLine.find(',', at), keyLine.size());
        keys.emplace_back(keyLine.substr(at, comma - at));
        at = comma + 1;
    }
    using game::server::FormText;
    using game::server::ParamText;
    if (const auto pairs = ParamText::Read(text, keys))
        for (const std::string& key : keys) ParamText::Value(*pairs, key);
    if (const auto fields = FormText::Decode(text)) FormText::Count(*fields, "data");
    if (const auto query = FormText::Query("/Api/x?" + std::string(text)))
        if (const auto data = FormText::Value(*query, "data"); !data.empty()) ParamText::Read(data, keys);
    return 0;
}
