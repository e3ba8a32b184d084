#pragma once
// Reading the engine's JSON files: scenes, templates, animators, settings.

#include "engine/base/error.h"
#include "engine/base/json.h"

#include <filesystem>
#include <optional>

namespace engine {

/// The document in `file`, or nothing when the file cannot be read. A file that is not valid JSON
/// throws `Error` naming the file.
template <class Error = EngineError> std::optional<Json> ReadJsonFile(const std::filesystem::path& file);

namespace detail {
std::optional<std::string> ReadText(const std::filesystem::path& file);
}

template <class Error> std::optional<Json> ReadJsonFile(const std::filesystem::path& file) {
    std::optional<std::string> text = detail::ReadText(file);
    if (!text) return std::nullopt;
    try {
        return Json::parse(*text);
    } catch (const Json::parse_error& e) {
        throw Error(file.string() + ": not valid JSON: " + e.what());
    }
}

} // namespace engine
