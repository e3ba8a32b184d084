/*
 * Serialises a player's role as one JSON object, with unset fields written as empty strings or
 * zeros rather than left out.
 */
#include "game/sdk/game_role_info.h"

#include "game/sdk/call_arguments.h"

namespace game {

std::string GameRoleInfo::ToJson() const {
    // The braces make an object because every entry is a pair that starts with a string. One entry
    // of another shape would turn the whole value into an array.
    const engine::Json role = {
        {"serverId", serverId},
        {"serverName", serverName},
        {"platformUId", platformUId},
        {"roleId", roleId},
        {"roleName", roleName},
        {"roleLevel", roleLevel},
        {"vipLevel", vipLevel},
        {"roleExp", roleExp},
        {"roleCTime", roleCTime},
        {"loginTime", loginTime},
        {"logoutTime", logoutTime},
        {"onlineTime", onlineTime},
        {"guildId", guildId},
        {"guildName", guildName},
        {"guildLevel", guildLevel},
        {"guildLeaderUserId", guildLeaderUserId},
        {"guildLeaderRoleId", guildLeaderRoleId},
        {"guildLeaderName", guildLeaderName},
        {"battleStrength", battleStrength},
        {"roleBalance", roleBalance},
    };
    return call_arguments::JsonText(role);
}

} // namespace game
