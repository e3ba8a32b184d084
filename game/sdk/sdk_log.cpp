/*
 * Masks the text once and sends that same copy to both logs; the two methods differ only in the
 * engine's log level.
 */
#include "game/sdk/sdk_log.h"

#include "game/net/logw.h"
#include "game/net/secret_mask.h"

#include "engine/base/log.h"

namespace game {

void SdkLog::Line(std::string_view text) {
    const std::string masked = SecretMask::Apply(text);
    Logw::Log(masked);
    // The text is passed as an argument, so braces inside it are not read as a format.
    engine::Log::Info("{}", masked);
}

void SdkLog::Warn(std::string_view text) {
    const std::string masked = SecretMask::Apply(text);
    Logw::Log(masked);
    engine::Log::Warn("{}", masked);
}

} // namespace game
