/*
 * Builds a signed query from the caller's raw data text, a time text and a key. SignedUrl puts the
 * one time text both in the query and in the hash, so the two agree. The hash covers the data as
 * given, while the query carries it encoded, so encoding must not come before signing.
 */
#include "game/net/request_signing.h"

#include "game/net/util_tools.h"

namespace game {

std::string RequestSigning::GetSign(std::string_view data, std::string_view time, std::string_view key) {
    std::string text;
    text.reserve(data.size() + time.size() + key.size());
    text.append(data).append(time).append(key);
    // Md5 gives uppercase digits, and the case swap turns them lowercase. A joined text of nothing
    // but white space gives an empty signature.
    return UtilTools::Md5ToLower(UtilTools::Md5(text));
}

std::string RequestSigning::UrlEncode(std::string_view text) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 3);
    // The byte is unsigned so that c >> 4 stays within 0 to 15 for UTF-8 bytes above 0x7f; '='
    // (0x3d) becomes %3d.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '!' || c == '*' || c == '(' || c == ')') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string RequestSigning::SignedUrl(std::string_view url, int gameId, std::string_view time,
                                      std::string_view data, std::string_view key) {
    std::string out(url);
    out += "?g=" + std::to_string(gameId);
    out += "&time=";
    // The time goes in unencoded, so it must hold only characters that are plain in a query, as
    // Stamp's digits are.
    out += time;
    out += "&data=" + UrlEncode(data);
    out += "&sign=" + GetSign(data, time, key);
    return out;
}

std::string RequestSigning::Stamp() {
    return std::to_string(UtilTools::GetTimestamp());
}

} // namespace game
