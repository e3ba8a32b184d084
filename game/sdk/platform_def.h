#pragma once
// The account platforms of the SDK's login. The game itself logs in as GUEST.

#include <cstdint>

namespace game {

enum class PlatformDef : int32_t { GP = 1, FB = 2, GUEST = 3, PT = 4 };

/// "GP", "FB", "GUEST" or "PT": the name the Java side's "login" takes.
constexpr const char* PlatformName(PlatformDef platform) {
    switch (platform) {
    case PlatformDef::GP:
        return "GP";
    case PlatformDef::FB:
        return "FB";
    case PlatformDef::GUEST:
        return "GUEST";
    case PlatformDef::PT:
        return "PT";
    }
    return "GUEST";
}

} // namespace game
