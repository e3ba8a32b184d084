/*
 * Walks the chunks of a RIFF/WAVE file far enough to learn its channel count, sample rate and
 * duration, without decoding samples. The "fmt " chunk fills in the format, "data" ends the walk
 * and builds the clip, and other chunks are skipped. A file that ends before its data chunk gives
 * nullptr.
 */
#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
} // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::filesystem::path& file, std::string name) {
    std::ifstream in(file, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12)) return nullptr;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return nullptr;
    int channels = 0, frequency = 0;
    uint32_t byteRate = 0;
    for (;;) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) return nullptr;
        const uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return nullptr;
            channels = Le16(fmt + 2);
            frequency = static_cast<int>(Le32(fmt + 4));
            byteRate = Le32(fmt + 8);
            // 16 bytes are already read; skip the rest and the pad byte RIFF adds after an odd
            // size: 18 skips 2, 19 skips 4.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Still zero when no "fmt " chunk came before the data; dividing by it would give no
            // usable length.
            if (byteRate == 0) return nullptr;
            const float length = static_cast<float>(size) / static_cast<float>(byteRate);
            return std::make_shared<AudioClip>(std::move(name), file, length, frequency, channels);
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
}

} // namespace engine
