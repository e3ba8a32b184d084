#pragma once
// The paid orders that still wait for their confirmation, kept in the stored preferences under
// "Verification" (the text "no", also when the key is absent, is no list). An order is kept as
// soon as the SDK reports it paid and leaves the list only when a confirmation succeeds, so that a
// purchase is never lost to a crash or a failed check. A stored list that cannot be read is moved
// aside under a key of its own ("Verification.unreadable-<time>", never deleted) with a log line,
// and a fresh list starts.

#include "game/sdk/pay_records.h"

#include <optional>
#include <string>

namespace game {

class MissedOrders {
public:
    static constexpr const char* kKey = "Verification";
    static constexpr const char* kNoList = "no";

    /// The kept orders, or nothing when none is kept.
    static std::optional<Verification> Read();
    /// Keeps `order` unless one of its order id is kept already; true when it was added.
    static bool Add(const VPayArgs& order);
    /// Drops the order of `orderId`; true when it was kept.
    static bool Remove(const std::string& orderId);
};

} // namespace game
