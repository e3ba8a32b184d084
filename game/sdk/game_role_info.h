#pragma once
// The player's role as the SDK's analytics know it, sent to the Java side as one JSON object with
// every field present.

#include <cstdint>
#include <string>

namespace game {

struct GameRoleInfo {
    std::string serverId;
    std::string serverName;
    std::string platformUId;
    std::string roleId;
    std::string roleName;
    int roleLevel = 0;
    int vipLevel = 0;
    int64_t roleExp = 0;
    int64_t roleCTime = 0;
    int64_t loginTime = 0;
    int64_t logoutTime = 0;
    int64_t onlineTime = 0;
    std::string guildId;
    std::string guildName;
    int guildLevel = 0;
    std::string guildLeaderUserId;
    std::string guildLeaderRoleId;
    std::string guildLeaderName;
    int64_t battleStrength = 0;
    int64_t roleBalance = 0;

    /// One member per field, named as the field, in this order.
    std::string ToJson() const;
};

} // namespace game
