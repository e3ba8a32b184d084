/*
 * Copies the login's user id and the SDK's device facts into the network layer. Each fact goes
 * through one helper that picks the SDK's value or a fallback, member by member.
 */
#include "game/sdk/sdk_identity.h"

#include "game/net/net_work.h"
#include "game/sdk/answer_json.h"
#include "game/sdk/sdk_log.h"

#include "engine/device/device.h"

namespace game {

namespace {

// The member of `info`, or `otherwise` when there is no information or the member is empty.
std::string Given(const std::optional<BasicInfo>& info, std::string BasicInfo::*member,
                  const std::string& otherwise) {
    // A blank member counts as missing. With a blank deviceId and a uniqueId of "u7", the device
    // id falls back while the unique id becomes "u7".
    if (info && !answer_json::IsBlank((*info).*member)) return (*info).*member;
    return otherwise;
}

} // namespace

void ApplySdkIdentity(NetWork& net, const std::string& userId, const std::optional<BasicInfo>& info) {
    if (!info)
        SdkLog::Warn("SDKMgr: the SDK gave no basic information; the device's own identifier stands in");
    net.SetUserID(userId);
    const std::string device = engine::SystemInfo::deviceUniqueIdentifier();
    net.SetDeviceId(Given(info, &BasicInfo::deviceId, device));
    net.SetUniqueId(Given(info, &BasicInfo::uniqueId, device));
    // The fallback is the layer's current value, so without an SDK value this writes back what was
    // there.
    net.SetAbTest(Given(info, &BasicInfo::abTestFlag, net.AbTest()));
    net.SetArea(Given(info, &BasicInfo::regions, net.Area()));
    SdkLog::Line("userId: " + userId);
}

} // namespace game
