#include "game/sdk/jni/jni_strings.h"

#include "game/sdk/utf16.h"

#include <limits>

namespace game {

jstring NewJavaString(JNIEnv* env, std::string_view text) {
    const std::u16string units = Utf8ToUtf16(text);
    if (units.size() > static_cast<size_t>(std::numeric_limits<jsize>::max())) return nullptr;
    // jchar and char16_t are both UTF-16 code units of 16 bits; copy rather than alias them.
    std::basic_string<jchar> chars(units.begin(), units.end());
    return env->NewString(chars.data(), static_cast<jsize>(chars.size()));
}

std::optional<std::string> ReadJavaString(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) return std::nullopt;
    const std::u16string units(chars, chars + length);
    env->ReleaseStringChars(text, chars);
    return Utf16ToUtf8(units);
}

} // namespace game
