/*
 * Makes a texture record from the first 24 bytes of a PNG, without decoding pixels.
 */
#include "engine/render/texture.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

std::shared_ptr<Texture> Texture::FromPng(const std::filesystem::path& file, std::string name) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return nullptr;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return nullptr;
    // PNG numbers are big-endian: bytes 0, 0, 1, 0 give 256. Widening to uint32_t first keeps a
    // high top byte from overflowing a signed int in the shift.
    auto be32 = [&](int at) {
        return static_cast<int>((uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) |
                                (uint32_t(header[at + 2]) << 8) | uint32_t(header[at + 3]));
    };
    return std::make_shared<Texture>(std::move(name), file, be32(16), be32(20));
}

} // namespace engine
