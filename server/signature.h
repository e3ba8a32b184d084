#pragma once
// The signatures the game's requests carry: the lowercase hexadecimal MD5 of the signed text
// followed by the time stamp and the key.

#include <string>
#include <string_view>

namespace game::server {

class Signature {
public:
    /// 32 lowercase hexadecimal digits of the MD5 of `text`'s bytes.
    static std::string Md5Hex(std::string_view text);
    /// Md5Hex(data + time + key).
    static std::string Sign(std::string_view data, std::string_view time, std::string_view key);
    /// Whether `sign` is the signature of data + time + key, compared in constant time.
    static bool Check(std::string_view data, std::string_view time, std::string_view key,
                      std::string_view sign);
};

} // namespace game::server
