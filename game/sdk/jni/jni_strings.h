#pragma once
// Strings across JNI as UTF-16 (NewString, GetStringChars) with our own UTF-8 conversion (utf16.h),
// never through JNI's "modified UTF-8".

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace game {

/// A new local reference to a Java string of `text`; null when the JVM could not make one (an
/// exception is then pending).
jstring NewJavaString(JNIEnv* env, std::string_view text);
/// The text of a Java string; nothing when the JVM could not hand it over (an exception is then
/// pending). A null reference is empty text.
std::optional<std::string> ReadJavaString(JNIEnv* env, jstring text);

} // namespace game
