/*
 * Picks the channel at compile time; the JNI one comes back closed, and its owner must call Open()
 * before Call() can answer.
 */
#include "game/sdk/default_sdk_channel.h"

#if defined(__ANDROID__)
#include "game/sdk/jni/jni_channel.h"
#include "game/sdk/jni/sdl_jni_host.h"
#else
#include "game/sdk/none_channel.h"
#endif

namespace game {

std::unique_ptr<SdkChannel> MakeDefaultSdkChannel() {
#if defined(__ANDROID__)
    return std::make_unique<JniChannel>(SdlJniHost());
#else
    return std::make_unique<NoneChannel>();
#endif
}

} // namespace game
