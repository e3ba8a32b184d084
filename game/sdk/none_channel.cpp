/*
 * Logs that no SDK exists, then reports that opening failed.
 */
#include "game/sdk/none_channel.h"

#include "engine/base/log.h"

namespace game {

bool NoneChannel::Open() {
    engine::Log::Info("SDK bridge: this build has no platform SDK; every SDK call returns its default");
    return false;
}

} // namespace game
