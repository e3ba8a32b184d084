#pragma once
// Tells the SDK about the player's role after every verified login: "onLoginServerSuc" each time,
// and before it, on the first verified login of the installation only, "onCreateRoleSuc" with the
// registration event "effective_registration". Whether the role was created is stored under
// "CREATEROLE", so a restart never registers the player twice.

#include "game/sdk/game_role_info.h"

#include <string>

namespace game {

class RoleReport {
public:
    static constexpr const char* kRegistrationEvent = "effective_registration";

    /// The role of `userId` logged in now: server "1", level 1.
    static GameRoleInfo RoleOf(const std::string& userId);
    /// Reports the verified login; `createRole` is the stored flag, set here on the first report.
    static void Report(const std::string& userId, bool& createRole);
};

} // namespace game
