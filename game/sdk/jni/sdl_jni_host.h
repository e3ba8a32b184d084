#pragma once
// On Android, where the JNI channel finds Java: SDL2's environment of the calling thread and its
// activity (an instance of the app's SDLActivity subclass, which implements PlatformSdk).

#include "game/sdk/jni/jni_channel.h"

namespace game {

#if defined(__ANDROID__)
JniHost SdlJniHost();
#endif

} // namespace game
