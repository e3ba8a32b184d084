#include "game/sdk/jni/sdl_jni_host.h"

#if defined(__ANDROID__)
#include <SDL_system.h>

namespace game {

JniHost SdlJniHost() {
    JniHost host;
    host.env = [] { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); };
    // A local reference, which the channel turns into a global one.
    host.activity = [](JNIEnv*) { return static_cast<jobject>(SDL_AndroidGetActivity()); };
    return host;
}

} // namespace game
#endif
