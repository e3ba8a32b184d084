/*
 * Builds a role record from nothing but the user id and hands it to the bridge, with a one-time
 * creation step ahead of the login report. The caller owns the flag that guards this step. It is
 * changed through the reference and written to storage in the same call.
 */
#include "game/sdk/role_report.h"

#include "game/data/stored_values.h"
#include "game/net/util_tools.h"
#include "game/sdk/sdk_bridge.h"
#include "game/sdk/sdk_log.h"
#include "game/sdk/sdk_mgr.h"
#include "game/sdk/sdk_settings.h"

namespace game {

GameRoleInfo RoleReport::RoleOf(const std::string& userId) {
    GameRoleInfo role;
    role.serverId = "1";
    role.serverName = "1";
    // One id fills the platform id, the role id and the role name, so the three agree.
    role.platformUId = userId;
    role.roleId = userId;
    role.roleName = userId;
    role.roleLevel = 1;
    role.loginTime = UtilTools::GetTimestamp();
    return role;
}

void RoleReport::Report(const std::string& userId, bool& createRole) {
    GameRoleInfo role = RoleOf(userId);
    if (!createRole) {
        // The same local record is sent again below, so the first login's report carries the
        // creation time too; on later logins the field keeps its default.
        role.roleCTime = UtilTools::GetTimestamp();
        SDKBridge::OnCreateRoleSuc(role);
        createRole = true;
        StoredValues::SetFlag(SDKMgr::kCreateRoleKey, true);
        std::string token;
        // A settings failure leaves the token empty instead of ending the report, so the event and
        // the login report still go out.
        try {
            token = SdkSettings::Current().registrationEventToken;
        } catch (const std::exception& e) {
            SdkLog::Warn(std::string("SDKMgr: ") + e.what());
        }
        if (token.empty())
            SdkLog::Warn("SDKMgr: no [sdk] registration_event_token is configured; the registration event "
                         "goes without one");
        SDKMgr::TrackEvent(kRegistrationEvent, token);
    }
    SDKBridge::OnLoginServerSuc(role);
}

} // namespace game
