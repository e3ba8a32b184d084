#pragma once
// The parameter texts of the game's requests: key=value pairs joined by '&', in the order each
// endpoint takes them, values written plainly (the URL encoding comes afterwards, over the whole
// text). A queued report's text is made when its event happens, with the identity of that moment,
// and sent unchanged however often it is repeated.

#include "game/core/event_enums.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

/// Who a report is made for, and the app that makes it: the values of the moment of its event.
struct ReportIdentity {
    std::string userId;   ///< the account ID ("userXXXXX" until the SDK login)
    std::string uniqueId; ///< the SDK's installation ID
    std::string deviceId; ///< the SDK's device ID
    std::string abTest;   ///< the A/B test group
    std::string area;     ///< the player's region
    std::string version;  ///< the application's version text
};

class ReportTexts {
public:
    static constexpr int kDevOs = 1;
    /// The fixed placeholder mobile number of every login step.
    static constexpr const char* kMobile = "13800000000";

    /// A login step. `deviceTime` is the device's Unix time and `batch` the launches of the day, both
    /// of the moment of the step.
    static std::string Login(const ReportIdentity& id, const std::string& devVer, int32_t deviceTime,
                             int batch, LoginType step, int outTime);
    static std::string Level(const ReportIdentity& id, int levelid, int64_t startTime, int64_t endTime,
                             int levelTime, int state, const std::string& high, const std::string& roleid);
    /// A prop received or used (itemGetLog and itemConsumeLog take the same keys).
    static std::string Prop(const ReportIdentity& id, int levelid, int itemid, int itemtype, int sourceid,
                            int num);
    static std::string WatchingVideo(const ReportIdentity& id, int type, int obj, int isFinish);
    static std::string StartTime(const ReportIdentity& id, const std::string& initializeTime,
                                 const std::string& loginTime, const std::string& verifyTime,
                                 const std::string& getDataTime, const std::string& isInstallFacebook);
    static std::string PlayerDie(const ReportIdentity& id, int levelid, int dieType);
    static std::string Gift(const ReportIdentity& id, int giftType);
    /// A player-record upload: the record's JSON text.
    static std::string UserInfo(const std::string& userId, const std::string& json);
    /// The record's JSON text of an upload made by UserInfo for `userId`; nothing for another text.
    static std::optional<std::string> UserInfoRecord(const std::string& text, const std::string& userId);
    static std::string VerifyLogin(const std::string& sid, int pf_id, const std::string& channel_id);
    static std::string Order(const std::string& accountId, const std::string& productCode,
                             const std::string& money);
    /// The text the order check's signature covers (the form itself carries the values plainly).
    static std::string OrderCheck(const std::string& accountName, const std::string& amount,
                                  const std::string& currency, const std::string& gameOrderId,
                                  const std::string& goodsId);

    /// A login step's timer in whole seconds: cut towards zero; beyond the 32-bit range, 2147483647.
    static int CutTimer(double timer);
};

} // namespace game
