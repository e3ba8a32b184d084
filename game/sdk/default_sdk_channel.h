#pragma once
// The channel a build starts with: the JNI channel to SDL's activity on Android, none elsewhere
// (the desktop and the headless runner choose the stand-in with --sdk standin).

#include "game/sdk/sdk_channel.h"

#include <memory>

namespace game {

std::unique_ptr<SdkChannel> MakeDefaultSdkChannel();

} // namespace game
