#pragma once
// The records of a purchase: the order server's reply (Order, OrderData) and the list of paid
// orders still to be confirmed (Verification of VPayArgs), which is stored as JSON text:
//
//     {"vPayArgs":[{"m_ProductCode":"gem_1","m_Order_id":"PC17…","m_Amount":"0.99"}]}

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct OrderData {
    std::string order_id; ///< the game order id of every later step
    int time = 0;         ///< not read
    std::string url;      ///< not read
};

/// The order server's reply.
struct Order {
    int status = 0; ///< 1 when the order was created
    OrderData data;

    /// The reply's members by name (others are ignored, as a server may add some); nothing when it
    /// is not a JSON object or a member is of the wrong kind.
    static std::optional<Order> Parse(std::string_view json);
};

/// One paid order that waits for its confirmation; every field is text.
struct VPayArgs {
    std::string m_ProductCode;
    std::string m_Order_id;
    std::string m_Amount; ///< the decimal text that was sent for verification

    bool operator==(const VPayArgs&) const = default;
};

/// The paid orders that wait for confirmation, in the order they were paid.
struct Verification {
    std::vector<VPayArgs> vPayArgs;

    void AddVpayargs(const VPayArgs& v) { vPayArgs.push_back(v); }
    /// {"vPayArgs":[{"m_ProductCode":…,"m_Order_id":…,"m_Amount":…},…]}
    std::string ToJson() const;
    /// Reads text written by ToJson; throws JsonMapError naming the member at fault.
    static Verification FromJson(std::string_view json);
};

} // namespace game
