/*
 * Reads a whole file into a string byte for byte, or returns nothing when it cannot be opened.
 */
#include "engine/base/json_file.h"

#include <fstream>
#include <sstream>

namespace engine::detail {

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace engine::detail
