/*
 * Receives messages from Java and posts them to the game as platform messages. The native entry
 * converts its three strings through ReadArgument and then either posts the message or reports an
 * overlong argument as dropped. RegisterSdkMessageNatives binds that entry to its Java class
 * explicitly, for a JVM that does not find it by name.
 */
#include "game/sdk/jni/sdk_messages_native.h"

#include "game/sdk/jni/jni_strings.h"

#include "engine/base/log.h"
#include "engine/platform/platform_messages.h"

#include <optional>
#include <string>

namespace {

enum class Read { Ok, TooLong, Failed };

Read ReadArgument(JNIEnv* env, jstring text, std::string& out) {
    // A UTF-16 unit is at least one byte of UTF-8: longer texts cannot fit, so are not converted.
    if (text && static_cast<size_t>(env->GetStringLength(text)) > engine::PlatformMessages::kMaxArgumentBytes)
        return Read::TooLong;
    // A null reference skips the length test above and reads as empty text, so it counts as Ok.
    std::optional<std::string> read = game::ReadJavaString(env, text);
    if (!read) return Read::Failed;
    out = std::move(*read);
    return Read::Ok;
}

} // namespace

// The JVM can find this function by its name, which spells out package, class and method; renaming
// any of them on one side breaks that lookup.
extern "C" JNIEXPORT void JNICALL Java_com_pillarclimb_game_SdkMessages_nativeSendMessage(JNIEnv* env, jclass,
                                                                                          jstring object,
                                                                                          jstring method,
                                                                                          jstring argument) {
    // The reads stop at the first failure, because JNI permits few calls while an exception is
    // pending.
    std::string to, what, text;
    // A failed read leaves its exception pending, to be thrown in the Java caller.
    if (ReadArgument(env, object, to) != Read::Ok || ReadArgument(env, method, what) != Read::Ok) return;
    switch (ReadArgument(env, argument, text)) {
    case Read::Ok:
        engine::PlatformMessages::Post(std::move(to), std::move(what), std::move(text));
        break;
    case Read::TooLong:
        // The target and method were read first, so the drop can name the message it concerns.
        engine::PlatformMessages::DropTooLong(to, what);
        break;
    case Read::Failed:
        break;
    }
}

namespace game {

bool RegisterSdkMessageNatives(JNIEnv* env) {
    jclass messages = env->FindClass(kSdkMessagesClass);
    if (env->ExceptionCheck() || !messages) {
        // FindClass throws when the class is missing; left pending, that exception would surface
        // in later JNI calls.
        env->ExceptionClear();
        engine::Log::Warn(
            "SDK bridge: {} is not on the class path; answers reach the game only if the JVM finds "
            "the native entry by its name",
            kSdkMessagesClass);
        return false;
    }
    // The descriptor must match both the Java declaration and the parameters of the entry above.
    // The casts are there for jni.h versions whose fields are plain char*.
    JNINativeMethod entry{const_cast<char*>("nativeSendMessage"),
                          const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                          reinterpret_cast<void*>(&Java_com_pillarclimb_game_SdkMessages_nativeSendMessage)};
    const bool ok = env->RegisterNatives(messages, &entry, 1) == JNI_OK && !env->ExceptionCheck();
    if (env->ExceptionCheck()) env->ExceptionClear();
    // JniChannel::Open() has already popped its local frame when it calls this, so the reference
    // is released by hand.
    env->DeleteLocalRef(messages);
    if (!ok) engine::Log::Warn("SDK bridge: SdkMessages.nativeSendMessage could not be registered");
    return ok;
}

} // namespace game
