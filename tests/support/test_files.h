#pragma once
// Small files that tests write into private asset folders.

#include <cstdint>
#include <filesystem>
#include <fstream>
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

} // namespace testfiles
