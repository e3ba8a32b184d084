#pragma once
// Small files that tests write into private asset folders.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testfiles {

/// A silent 16-bit mono WAV of the given length (8 kHz).
inline void WriteSilentWav(const std::filesystem::path& file, float seconds) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    const uint32_t rate = 8000, samples = static_cast<uint32_t>(seconds * rate), data = samples * 2;
    auto le32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    le32(36 + data);
    out.write("WAVEfmt ", 8);
    le32(16);
    le16(1); // PCM
    le16(1); // mono
    le32(rate);
    le32(rate * 2);
    le16(2);
    le16(16);
    out.write("data", 4);
    le32(data);
    const std::vector<char> silence(data, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

/// `to` as a mirror of the folder `from`: real folders, each file a link to the original. A file
/// written later with ReplaceFile replaces its link, never the original.
inline void MirrorFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    if (!std::filesystem::exists(from)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
        const auto target = to / std::filesystem::relative(entry.path(), from);
        if (entry.is_directory())
            std::filesystem::create_directories(target);
        else
            std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), target);
    }
}

/// Writes `text` to `file` of a mirror (in place of its link).
inline void ReplaceFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::remove(file);
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace testfiles
