/*
 * Builds the parameter texts of the reports as `key=value` pairs joined by `&`, in the order in
 * which each method lists them. Numbers pass through `N`, and `Join` adds every value unchanged.
 * `UserInfo` and `UserInfoRecord` are a pair, the second taking off what the first put in front of
 * the record, so their format has to change together. `CutTimer` stands apart and turns a time
 * into a whole number that fits 32 bits.
 */
#include "game/net/report_texts.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace game {

namespace {

using Pair = std::pair<const char*, std::string>;

// The separator goes in front of every pair but the first, told by `out` still being empty: a=1
// and b=2 give `a=1&b=2`. An empty value keeps its key and equals sign, on which `UserInfoRecord`
// relies.
std::string Join(std::initializer_list<Pair> pairs) {
    std::string out;
    for (const auto& [key, value] : pairs) {
        if (!out.empty()) out += '&';
        out.append(key).append("=").append(value);
    }
    return out;
}

// Takes 64 bits so that the `int` values and the `int64_t` times of `Level` share one conversion.
std::string N(int64_t value) {
    return std::to_string(value);
}

} // namespace

// The step goes out as the number behind the enumerator, so renumbering `LoginType` would change
// what is reported.
std::string ReportTexts::Login(const ReportIdentity& id, const std::string& devVer, int32_t deviceTime,
                               int batch, LoginType step, int outTime) {
    return Join({{"version", id.version},
                 {"devOs", N(kDevOs)},
                 {"abTest", id.abTest},
                 {"userId", id.userId},
                 {"uuid", id.uniqueId},
                 {"devVer", devVer},
                 {"device", id.deviceId},
                 {"mobile", kMobile},
                 {"deviceTime", N(deviceTime)},
                 {"batch", N(batch)},
                 {"step", N(static_cast<int32_t>(step))},
                 {"outTime", N(outTime)}});
}

// `useTime` is the caller's `levelTime` and is not worked out from the two times, so the three
// values agree only if the caller makes them agree.
std::string ReportTexts::Level(const ReportIdentity& id, int levelid, int64_t startTime, int64_t endTime,
                               int levelTime, int state, const std::string& high, const std::string& roleid) {
    return Join({{"version", id.version},
                 {"abTest", id.abTest},
                 {"devOs", N(kDevOs)},
                 {"userId", id.userId},
                 {"mode", "1"},
                 {"checkpointId", N(levelid)},
                 {"state", N(state)},
                 {"startTime", N(startTime)},
                 {"endTime", N(endTime)},
                 {"useTime", N(levelTime)},
                 {"attr", high},
                 {"attr1", roleid}});
}

std::string ReportTexts::Prop(const ReportIdentity& id, int levelid, int itemid, int itemtype, int sourceid,
                              int num) {
    return Join({{"version", id.version},
                 {"abTest", id.abTest},
                 {"devOs", N(kDevOs)},
                 {"userId", id.userId},
                 {"checkpointId", N(levelid)},
                 {"itemId", N(itemid)},
                 {"itemType", N(itemtype)},
                 {"sourceId", N(sourceid)},
                 {"quantity", N(num)}});
}

std::string ReportTexts::WatchingVideo(const ReportIdentity& id, int type, int obj, int isFinish) {
    return Join({{"devOs", N(kDevOs)},
                 {"version", id.version},
                 {"abTest", id.abTest},
                 {"userId", id.userId},
                 {"type", N(type)},
                 {"obj", N(obj)},
                 {"isFinish", N(isFinish)}});
}

std::string ReportTexts::StartTime(const ReportIdentity& id, const std::string& initializeTime,
                                   const std::string& loginTime, const std::string& verifyTime,
                                   const std::string& getDataTime, const std::string& isInstallFacebook) {
    return Join({{"area", id.area},
                 {"devOs", N(kDevOs)},
                 {"userId", id.userId},
                 {"version", id.version},
                 {"abTest", id.abTest},
                 {"initializeTime", initializeTime},
                 {"loginTime", loginTime},
                 {"verifyTime", verifyTime},
                 {"getDataTime", getDataTime},
                 {"isInstallFacebook", isInstallFacebook}});
}

// The text lists the death type before the level, the reverse of the parameters; both are `int`,
// so swapped arguments would still compile.
std::string ReportTexts::PlayerDie(const ReportIdentity& id, int levelid, int dieType) {
    return Join({{"version", id.version},
                 {"abTest", id.abTest},
                 {"devOs", N(kDevOs)},
                 {"userId", id.userId},
                 {"dieType", N(dieType)},
                 {"checkpointId", N(levelid)}});
}

std::string ReportTexts::Gift(const ReportIdentity& id, int giftType) {
    return Join({{"version", id.version},
                 {"abTest", id.abTest},
                 {"devOs", N(kDevOs)},
                 {"userId", id.userId},
                 {"giftType", N(giftType)}});
}

// `info` has to stay the last pair, because `UserInfoRecord` takes everything behind it as the
// record.
std::string ReportTexts::UserInfo(const std::string& userId, const std::string& json) {
    return Join({{"userId", userId}, {"info", json}});
}

std::optional<std::string> ReportTexts::UserInfoRecord(const std::string& text, const std::string& userId) {
    // An empty record leaves just the prefix. For user 42 it is `userId=42&info=`, 15 characters,
    // so `userId=42&info={}` yields `{}`. A text of user 421 does not match, since `&` must follow
    // the 42.
    const std::string head = UserInfo(userId, "");
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    if (text.rfind(head, 0) != 0) return std::nullopt;
    return text.substr(head.size());
}

std::string ReportTexts::VerifyLogin(const std::string& sid, int pf_id, const std::string& channel_id) {
    return Join({{"sid", sid}, {"pf_id", N(pf_id)}, {"channel_id", channel_id}});
}

std::string ReportTexts::Order(const std::string& accountId, const std::string& productCode,
                               const std::string& money) {
    return Join({{"devOS", "1"},
                 {"pf_id", "2"},
                 {"channel_id", "5"},
                 {"account_id", accountId},
                 {"itemId", productCode},
                 {"money", money}});
}

std::string ReportTexts::OrderCheck(const std::string& accountName, const std::string& amount,
                                    const std::string& currency, const std::string& gameOrderId,
                                    const std::string& goodsId) {
    // The quotes become part of the value: an amount of 5 is written as `amount="5"`.
    auto quoted = [](const std::string& v) { return "\"" + v + "\""; };
    return Join({{"accountName", quoted(accountName)},
                 {"amount", quoted(amount)},
                 {"currency", quoted(currency)},
                 {"gameOrderId", quoted(gameOrderId)},
                 {"goodsId", quoted(goodsId)},
                 {"payChannelId", quoted("101")}});
}

int ReportTexts::CutTimer(double timer) {
    const double cut = std::trunc(timer);
    // The first test is negated so that NaN, which fails every comparison, is caught as well.
    // Casting a value outside the range would be undefined, so both 3e9 and -3e9 return
    // 2147483647, while 12.9 gives 12 and -3.7 gives -3.
    if (!(cut <= static_cast<double>(std::numeric_limits<int32_t>::max())) ||
        cut < static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int>(cut);
}

} // namespace game
