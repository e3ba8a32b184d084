/*
 * Keeps no copy in memory: Add and Remove read the stored text afresh through Read and write the
 * whole list back through Store. Because both go through Read, an unreadable value has been copied
 * to its own key before a new list can overwrite it.
 */
#include "game/sdk/missed_orders.h"

#include "game/data/json_mapper.h"
#include "game/net/util_tools.h"
#include "game/sdk/sdk_log.h"

#include "engine/prefs/prefs.h"

#include <algorithm>

namespace game {

namespace {

// A key no other list was put aside under.
std::string AsideKey() {
    const std::string base =
        std::string(MissedOrders::kKey) + ".unreadable-" + std::to_string(UtilTools::GetTimestamp());
    std::string key = base;
    // The timestamp alone can repeat, so a taken key gets a suffix: base, then base-2, then
    // base-3.
    for (int n = 2; engine::Prefs::HasKey(key); ++n) key = base + "-" + std::to_string(n);
    return key;
}

void PutAside(const std::string& why) {
    const std::string key = AsideKey();
    if (engine::Prefs::KindOf(MissedOrders::kKey) == engine::PrefsStore::Kind::Int)
        engine::Prefs::SetInt(key, engine::Prefs::GetInt(MissedOrders::kKey));
    else
        engine::Prefs::SetString(key, engine::Prefs::GetString(MissedOrders::kKey));
    // Reset only after the copy is written, so a stop between the two writes leaves the old value
    // under both keys, not under none.
    engine::Prefs::SetString(MissedOrders::kKey, MissedOrders::kNoList);
    SdkLog::Warn(std::string("the missed-order list \"") + MissedOrders::kKey + "\" cannot be read (" + why +
                 "); it is kept under \"" + key + "\" and a new list starts");
}

void Store(const Verification& list) {
    engine::Prefs::SetString(MissedOrders::kKey,
                             list.vPayArgs.empty() ? MissedOrders::kNoList : list.ToJson());
}

} // namespace

std::optional<Verification> MissedOrders::Read() {
    if (!engine::Prefs::HasKey(kKey)) return std::nullopt;
    if (engine::Prefs::KindOf(kKey) != engine::PrefsStore::Kind::String) {
        PutAside("it is a number, not a text");
        return std::nullopt;
    }
    const std::string text = engine::Prefs::GetString(kKey, kNoList);
    if (text == kNoList) return std::nullopt;
    try {
        Verification list = Verification::FromJson(text);
        // A caller that gets a list can count on at least one order in it.
        if (list.vPayArgs.empty()) return std::nullopt;
        return list;
    } catch (const JsonMapError& e) {
        PutAside(e.what());
        return std::nullopt;
    }
}

bool MissedOrders::Add(const VPayArgs& order) {
    Verification list = Read().value_or(Verification{});
    // The order id alone decides: the copy kept first stays, even if the product or amount
    // differs.
    for (const VPayArgs& kept : list.vPayArgs)
        if (kept.m_Order_id == order.m_Order_id) return false;
    list.AddVpayargs(order);
    Store(list);
    return true;
}

bool MissedOrders::Remove(const std::string& orderId) {
    std::optional<Verification> list = Read();
    if (!list) return false;
    const size_t before = list->vPayArgs.size();
    std::erase_if(list->vPayArgs, [&](const VPayArgs& v) { return v.m_Order_id == orderId; });
    // An unchanged size means the id was not there, so nothing is written.
    if (list->vPayArgs.size() == before) return false;
    Store(*list);
    return true;
}

} // namespace game
