#pragma once
// 16-bit PCM WAV files: what the synthesiser writes and what the asset tests read back.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tools {

struct WavData {
    int rate = 44100;
    int channels = 1;
    int bitsPerSample = 16;
    std::vector<int16_t> samples; ///< interleaved when there are several channels
};

class WavFile {
public:
    /// Writes mono 16-bit PCM; throws std::runtime_error naming the file when it cannot.
    static void Write(const std::filesystem::path& file, const std::vector<int16_t>& samples, int rate);
    /// Reads a PCM WAV; throws std::runtime_error naming the file when it is missing or not 16-bit PCM.
    static WavData Read(const std::filesystem::path& file);
};

} // namespace tools
