#pragma once
// The native side of android/…/SdkMessages.java: the Java side's answers enter the game here, on
// whatever thread Java sends them from, and are posted as platform messages. Nothing here calls
// back into Java or runs game code.
//
//     SdkMessages.nativeSendMessage("sdkBridge", "LoginCallBack", json);   // Java

#include <jni.h>

extern "C" JNIEXPORT void JNICALL Java_com_pillarclimb_game_SdkMessages_nativeSendMessage(JNIEnv* env, jclass,
                                                                                          jstring object,
                                                                                          jstring method,
                                                                                          jstring argument);

namespace game {

/// The Java class that declares the native entry.
inline constexpr const char* kSdkMessagesClass = "com/pillarclimb/game/SdkMessages";

/// Binds SdkMessages.nativeSendMessage to the entry above; false (logged) when the class is not
/// on the class path.
bool RegisterSdkMessageNatives(JNIEnv* env);

} // namespace game
