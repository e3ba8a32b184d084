#pragma once
// Reading the engine's JSON files: scenes, templates, animators, settings.

#include "engine/base/error.h"
#include "engine/base/json.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The document in `text`. Text that is not valid JSON, or holds a number beyond the range of a
/// double (9.6e999), throws `Error` naming `source`.
template <class Error = EngineError> Json ParseJsonText(std::string_view text, const std::string& source);

/// The document in `file`, or nothing when the file cannot be read. A file that is not valid JSON
/// throws `Error` naming the file.
template <class Error = EngineError> std::optional<Json> ReadJsonFile(const std::filesystem::path& file);

/// Runs `read` over a parsed document; a JSON library error inside it (a value of another type
/// than the reader assumed) becomes `Error` naming `source`.
template <class Error = EngineError, class Read>
auto ReadingJson(const std::string& source, Read&& read) -> decltype(read());

namespace detail {
std::optional<std::string> ReadText(const std::filesystem::path& file);
}

template <class Error> Json ParseJsonText(std::string_view text, const std::string& source) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        // parse_error for bad syntax, out_of_range for a number that overflows a double.
        throw Error(source + ": not valid JSON: " + e.what());
    }
}

template <class Error> std::optional<Json> ReadJsonFile(const std::filesystem::path& file) {
    std::optional<std::string> text = detail::ReadText(file);
    if (!text) return std::nullopt;
    return ParseJsonText<Error>(*text, file.string());
}

template <class Error, class Read>
auto ReadingJson(const std::string& source, Read&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const Json::exception& e) {
        throw Error(source + ": " + e.what());
    }
}

} // namespace engine
