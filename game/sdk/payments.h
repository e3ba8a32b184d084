#pragma once
// Purchases: the order server makes an order, the SDK takes the payment, the payment server
// confirms it. One purchase runs at a time and reports one result to its caller. An order is kept
// in the missed-order list (missed_orders.h) from the moment the SDK reports it paid until a
// confirmation succeeds: at once, or at a later verified login (SubsidyOrder), which then sends
// "MissOrderConfirmed" with the product code so that a page can grant it.
//
//     Payments::Pay("gem_pack_1", 0.99f, [](bool ok, const std::string& orderOrReason) { … });

#include "game/sdk/sdk_callbacks.h"

#include <string>
#include <vector>

namespace game {

class Payments {
public:
    static constexpr const char* kCurrency = "USD";
    /// The results of a purchase that did not go through.
    static constexpr const char* kOrderError = "请求订单错误";
    static constexpr const char* kCheckError = "验证错误";
    static constexpr const char* kBusy = "another purchase is under way";

    /// Buys `productCode` (the SDK must be present; the SDK manager answers for an absent one).
    static void Pay(const std::string& productCode, float amount, SDKPayResultDelegate callback);
    /// Sends every kept order to confirmation, all at once; an order already being confirmed is
    /// not sent twice.
    static void SubsidyOrder();
    /// The product codes confirmed by SubsidyOrder in this process.
    static std::vector<std::string> ConfirmedThisLogin();
};

} // namespace game
