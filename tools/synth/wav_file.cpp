/*
 * Turns 16-bit samples into a WAV file and back, building and parsing the little-endian fields
 * byte by byte so that the host's byte order does not matter. Writing puts out a fixed 44-byte
 * header followed by the samples. Reading walks the chunks in file order, takes the format from
 * one and the samples from another, and stops at the first data chunk. The format chunk has to
 * come first. Failures that either direction detects are thrown with the file's path in front.
 */
#include "tools/synth/wav_file.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace tools {

namespace {
// Lowest byte first: 44100 is 0xAC44 and goes out as 44 AC 00 00.
void Put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    out.write(b, 4);
}
void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
    out.write(b, 2);
}
// The top byte is widened to unsigned before its shift, since as a promoted int a value of 0x80 or
// more would run into the sign bit.
uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
} // namespace

void WavFile::Write(const std::filesystem::path& file, const std::vector<int16_t>& samples, int rate) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. With 100 samples it is 236.
    Put32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<uint32_t>(rate));
    // Bytes per second, one channel of two bytes: 88200 at 44100 Hz.
    Put32(out, static_cast<uint32_t>(rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    if (!out) throw std::runtime_error(file.string() + ": writing failed");
}

WavData WavFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        throw std::runtime_error(file.string() + ": not a RIFF/WAVE file");
    WavData wav;
    bool haveFormat = false;
    for (;;) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8))
            throw std::runtime_error(file.string() + ": no data chunk");
        const uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16))
                throw std::runtime_error(file.string() + ": short format chunk");
            if (Le16(fmt) != 1) throw std::runtime_error(file.string() + ": not PCM");
            wav.channels = Le16(fmt + 2);
            wav.rate = static_cast<int>(Le32(fmt + 4));
            wav.bitsPerSample = Le16(fmt + 14);
            if (wav.bitsPerSample != 16) throw std::runtime_error(file.string() + ": not 16-bit");
            // Steps over any format extension, plus the pad byte that follows an odd-sized chunk;
            // a size of 18 skips 2 bytes.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) throw std::runtime_error(file.string() + ": data before format");
            std::vector<unsigned char> bytes(size);
            if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
                throw std::runtime_error(file.string() + ": data chunk cut short");
            wav.samples.resize(size / 2);
            for (size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = static_cast<int16_t>(Le16(bytes.data() + 2 * i));
            return wav;
        } else {
            // Other chunks are skipped with their padding, so a 5-byte one moves the position by
            // 6.
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
}

} // namespace tools
