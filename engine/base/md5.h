#pragma once
// MD5 (RFC 1321), written out so that every build has it, the browser's included: the game's
// request signatures need it and nothing else of a crypto library. Not for security: MD5 is what
// the servers' signature format is made of.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using Md5Digest = std::array<uint8_t, 16>;

/// The MD5 digest of `bytes`.
Md5Digest Md5(std::string_view bytes);
/// The digest as 32 hexadecimal digits, lowercase unless `upper`.
std::string Md5Hex(std::string_view bytes, bool upper = false);

} // namespace engine
