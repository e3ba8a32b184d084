/*
 * Turns text into a hexadecimal MD5 and builds request signatures on it. Check recomputes the
 * signature through Sign, which joins the parts without separators and hashes them with Md5Hex; no
 * state is kept between calls.
 */
#include "server/signature.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace game::server {

std::string Signature::Md5Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest failed");
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so a byte of 0x0a gives "0a" and keeps its leading zero.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string Signature::Sign(std::string_view data, std::string_view time, std::string_view key) {
    std::string text;
    text.reserve(data.size() + time.size() + key.size());
    text.append(data).append(time).append(key);
    return Md5Hex(text);
}

bool Signature::Check(std::string_view data, std::string_view time, std::string_view key,
                      std::string_view sign) {
    const std::string expected = Sign(data, time, key);
    if (sign.size() != expected.size()) return false;
    unsigned char diff = 0;
    // Differences are gathered without leaving early; the length test above keeps sign[i] in
    // range.
    for (size_t i = 0; i < expected.size(); ++i) diff |= static_cast<unsigned char>(expected[i] ^ sign[i]);
    return diff == 0;
}

} // namespace game::server
