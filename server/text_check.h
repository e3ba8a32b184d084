#pragma once
// Checks of the texts a request carries, made before anything is stored.

#include <string_view>

namespace game::server {

class TextCheck {
public:
    /// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or code points
    /// past U+10FFFF. What is stored must be answerable as JSON text later.
    static bool Utf8(std::string_view text);
    /// One to 18 ASCII digits (a time stamp that fits a 64-bit integer).
    static bool Digits(std::string_view text);
    /// A non-negative decimal amount as the game writes a price: digits, an optional fraction
    /// after '.' or ',', an optional exponent ("0.99", "5", "1E+07").
    static bool Amount(std::string_view text);
};

} // namespace game::server
