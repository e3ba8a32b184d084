#pragma once
// Signed request URLs of the game server's API and of the SDK servers:
//
//     <endpoint>?g=10&time=1700000000&data=userId%3d42&sign=<MD5 of "userId=42" + time + key>
//
// The signature covers the raw parameter text, the time stamp and the environment's secret key;
// the query carries the text URL-encoded. Only the time stamp and the signature are made when a
// request goes out: a repeated report sends the same parameter text.

#include <string>
#include <string_view>

namespace game {

class RequestSigning {
public:
    /// The lowercase hexadecimal MD5 of data + time + key.
    static std::string GetSign(std::string_view data, std::string_view time, std::string_view key);
    /// UTF-8 bytes; letters, digits and - _ . ! * ( ) copied, a space as +, any other byte as %xx
    /// with lowercase hexadecimal digits.
    static std::string UrlEncode(std::string_view text);
    /// url?g=<gameId>&time=<time>&data=<UrlEncode(data)>&sign=<GetSign(data, time, key)>.
    static std::string SignedUrl(std::string_view url, int gameId, std::string_view time,
                                 std::string_view data, std::string_view key);
    /// The time stamp of a request made now: Unix seconds in decimal.
    static std::string Stamp();
};

} // namespace game
