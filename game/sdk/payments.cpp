/*
 * Runs one purchase as a chain of answers: Pay asks for an order, OnOrder hands it to the SDK,
 * OnPaid stores it as missed and asks for confirmation, and OnConfirmed ends the purchase. The
 * state sits in the PaymentState singleton, and the handlers of this chain carry the purchase's
 * number instead of a pointer, so an answer that outlives its purchase finds nothing to act on.
 * SubsidyOrder is a second path, for kept orders, answered by OnKeptConfirmed; the two paths share
 * the confirming set and the stored list.
 */
#include "game/sdk/payments.h"

#include "game/core/dispatcher.h"
#include "game/core/message_args.h"
#include "game/core/singleton.h"
#include "game/net/net_work.h"
#include "game/net/reply_status.h"
#include "game/sdk/call_arguments.h"
#include "game/sdk/missed_orders.h"
#include "game/sdk/pay_records.h"
#include "game/sdk/sdk_bridge.h"
#include "game/sdk/sdk_log.h"
#include "game/sdk/sdk_mgr.h"

#include <optional>
#include <set>
#include <utility>

namespace game {

namespace {

// What the purchases of this process share: the one that runs, and the orders being confirmed.
class PaymentState final : public Singleton<PaymentState> {
public:
    struct Purchase {
        // Taken from lastId after it is raised, so the first purchase is number 1.
        uint64_t id = 0;
        std::string productCode;
        float amount = 0;
        std::string amountText; ///< the same text in every request of the purchase
        std::string orderId;
        SDKPayResultDelegate callback;
        // Tested in OnPaid, which drops a repeated answer of the SDK once confirmation has begun.
        enum class Step { Ordering, Paying, Confirming } step = Step::Ordering;
    };

    std::optional<Purchase> purchase;
    uint64_t lastId = 0;
    std::set<std::string> confirming; ///< order ids whose confirmation is on its way
    // Filled for kept orders only; a purchase confirmed straight away reports through its
    // callback. A product appears twice when two of its orders are confirmed.
    std::vector<std::string> confirmedThisLogin;

    /// The running purchase when it is the one numbered `id`.
    Purchase* Running(uint64_t id) { return purchase && purchase->id == id ? &*purchase : nullptr; }

    void Finish(bool ok, const std::string& text) {
        SDKPayResultDelegate callback = std::move(purchase->callback);
        purchase.reset(); // first: the callback may start the next purchase
        if (callback) callback(ok, text);
    }

private:
    friend class Singleton<PaymentState>;
    PaymentState() = default;
};

// Replies come back on the main thread, but the game state may have been dropped meanwhile.
PaymentState* State() {
    return PaymentState::HasInstance() ? &PaymentState::Instance() : nullptr;
}

void OnConfirmed(uint64_t id, const std::string& reply) {
    PaymentState* state = State();
    PaymentState::Purchase* p = state ? state->Running(id) : nullptr;
    if (!p) return;
    // The id leaves the set before the reply is judged, so that SubsidyOrder can send a failed
    // order again.
    state->confirming.erase(p->orderId);
    if (!ReplyStatus::IsSuccess(reply)) {
        SdkLog::Warn("payment: the confirmation of order " + p->orderId + " failed (" + reply +
                     "); it is kept for the next login");
        return state->Finish(false, Payments::kCheckError);
    }
    MissedOrders::Remove(p->orderId);
    state->Finish(true, p->orderId);
}

void OnPaid(uint64_t id, bool result, const std::string& gameExt) {
    PaymentState* state = State();
    PaymentState::Purchase* p = state ? state->Running(id) : nullptr;
    if (!p || p->step != PaymentState::Purchase::Step::Paying) {
        SdkLog::Warn("payment: an answer of the SDK for no waiting payment (" + gameExt + ") is ignored");
        return;
    }
    // The text must be the order id that OnOrder gave to the SDK; an answer for another order
    // leaves the waiting purchase as it is.
    if (gameExt != p->orderId) {
        SdkLog::Warn("payment: an answer for order \"" + gameExt + "\" while order " + p->orderId +
                     " waits is ignored");
        return;
    }
    SdkLog::Line(p->productCode + "       " + (result ? "True" : "False"));
    if (!result) return state->Finish(false, gameExt);
    // Paid: kept before anything can fail, so that a crash or a failed check loses nothing.
    MissedOrders::Add({p->productCode, p->orderId, p->amountText});
    p->step = PaymentState::Purchase::Step::Confirming;
    // Marked before the request goes out: the order is already in the stored list, and a
    // SubsidyOrder during the wait would otherwise send it a second time.
    state->confirming.insert(p->orderId);
    NetWork::Instance().VerifyOrder(p->orderId, p->amountText, Payments::kCurrency, p->productCode,
                                    [id](const std::string& reply) { OnConfirmed(id, reply); });
}

void OnOrder(uint64_t id, const std::string& reply) {
    PaymentState* state = State();
    PaymentState::Purchase* p = state ? state->Running(id) : nullptr;
    if (!p) return;
    SdkLog::Line("order reply: " + reply);
    if (!ReplyStatus::IsSuccess(reply)) return state->Finish(false, Payments::kOrderError);
    const std::optional<Order> order = Order::Parse(reply);
    // A successful status is not enough, since Parse accepts a reply that has no data.
    if (!order || order->data.order_id.empty()) {
        SdkLog::Warn("payment: the order server created no order id; nothing is paid");
        return state->Finish(false, Payments::kOrderError);
    }
    p->orderId = order->data.order_id;
    // Step and order id are set before the SDK is called, because OnPaid checks both and would
    // ignore an answer given from inside the call.
    p->step = PaymentState::Purchase::Step::Paying;
    SDKBridge::Pay(p->productCode, p->amount, Payments::kCurrency, p->orderId, p->orderId,
                   [id](bool result, const std::string& gameExt) { OnPaid(id, result, gameExt); });
}

void OnKeptConfirmed(const VPayArgs& order, const std::string& reply) {
    PaymentState* state = State();
    if (!state) return;
    state->confirming.erase(order.m_Order_id);
    if (!ReplyStatus::IsSuccess(reply)) {
        SdkLog::Warn("payment: kept order " + order.m_Order_id + " is not confirmed yet (" + reply + ")");
        return;
    }
    // Recorded before the removal test, so the product is listed even when the order has already
    // left the stored list; the message goes out only for an order removed here.
    state->confirmedThisLogin.push_back(order.m_ProductCode);
    if (!MissedOrders::Remove(order.m_Order_id)) return; // confirmed by another way meanwhile
    SdkLog::Line("payment: kept order " + order.m_Order_id + " of " + order.m_ProductCode + " is confirmed");
    auto args = std::make_shared<MessageArgs>();
    args->message = order.m_ProductCode;
    Dispatcher::Instance().Notify(SDKMgr::kMissOrderConfirmed, args);
}

} // namespace

void Payments::Pay(const std::string& productCode, float amount, SDKPayResultDelegate callback) {
    PaymentState& state = PaymentState::Instance();
    if (state.purchase) {
        SdkLog::Warn("payment: " + productCode + " is refused while " + state.purchase->productCode +
                     " is being bought");
        if (callback) callback(false, kBusy);
        return;
    }
    PaymentState::Purchase p;
    p.id = ++state.lastId;
    p.productCode = productCode;
    p.amount = amount;
    p.amountText = call_arguments::Amount(amount);
    p.callback = std::move(callback);
    // Stored before the request, so that OnOrder finds the purchase under its number however early
    // the reply comes.
    state.purchase = std::move(p);
    NetWork::Instance().RequestOrder(productCode, state.purchase->amountText,
                                     [id = state.lastId](const std::string& reply) { OnOrder(id, reply); });
}

void Payments::SubsidyOrder() {
    const std::optional<Verification> list = MissedOrders::Read();
    if (!list) return;
    PaymentState& state = PaymentState::Instance();
    for (const VPayArgs& order : list->vPayArgs) {
        // The insert fails for an id already in the set, whether a running purchase or an earlier
        // call put it there. With A and B kept and A on its way, only B is sent.
        if (!state.confirming.insert(order.m_Order_id).second) continue;
        NetWork::Instance().VerifyOrder(order.m_Order_id, order.m_Amount, kCurrency, order.m_ProductCode,
                                        [order](const std::string& reply) { OnKeptConfirmed(order, reply); });
    }
}

std::vector<std::string> Payments::ConfirmedThisLogin() {
    const PaymentState* state = State();
    return state ? state->confirmedThisLogin : std::vector<std::string>{};
}

} // namespace game
