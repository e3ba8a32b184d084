#pragma once
// Text between the game (UTF-8) and Java (UTF-16). The JNI channel converts with these instead of
// JNI's "modified UTF-8" functions, which write characters outside the Basic Multilingual Plane
// (an emoji) as two three-byte surrogates that no UTF-8 reader accepts. Anything that is not
// well-formed becomes U+FFFD: a broken UTF-8 sequence on the way in, a lone surrogate on the way
// out.

#include <string>
#include <string_view>

namespace game {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
/// `text` with every ill-formed sequence replaced by U+FFFD (so that it can go into JSON).
std::string SanitizeUtf8(std::string_view text);

} // namespace game
