// Purchases on the desktop stand-in SDK against a scripted order and payment server, and against the
// real pillarclimb-server: one result per purchase, a paid order kept until its confirmation, and
// kept orders confirmed at a later login.

#include "tests/e2e/scripted_server.h"
#include "tests/e2e/sdk_session.h"

#include "game/core/message_args.h"
#include "game/net/net_config.h"
#include "game/net/net_work.h"
#include "game/sdk/android_sdk_bridge.h"
#include "game/sdk/missed_orders.h"
#include "game/sdk/payments.h"
#include "server/form_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

using e2etest::ScriptedServer;
using e2etest::SdkSession;
using game::SDKMgr;

namespace {

const char* kOrderPath = "/Pay/order";
const char* kCheckPath = "/sdk/Pay/checkOrder/g/2";
// The id PC9 is what links the stages: it comes back in startPay, in the SDK's answer, in the
// check request and in the kept list.
const std::string kOrder = R"({"status":1,"data":{"order_id":"PC9","time":1798000000,"url":""}})";
const std::string kConfirmed = R"({"status":1,"data":{"gameOrderId":"PC9"}})";
const std::string kNotConfirmed = R"({"status":0,"errorcode":1009,"message":"the order has not been paid"})";

// What a purchase reported, once it has.
struct Result {
    std::optional<std::pair<bool, std::string>> got;
    int calls = 0;
    // The callback holds a pointer to this Result, so the object has to stay in place until the
    // purchase is over. Resetting it with an assignment is fine, because its address does not
    // change.
    SDKMgr::PayCallback Callback() {
        return [this](bool ok, const std::string& text) {
            // Counted separately, because a second call would simply overwrite the stored outcome
            // and go unnoticed.
            ++calls;
            got = {ok, text};
        };
    }
};

// GetMissOrder may return nothing; that counts as an empty list.
size_t KeptOrders() {
    const auto list = SDKMgr::GetMissOrder();
    return list ? list->vPayArgs.size() : 0;
}

std::string FormField(const std::string& form, const char* name) {
    return game::server::FormText::Value(*game::server::FormText::Decode(form), name);
}

class Purchase : public ::testing::Test {
protected:
    // Returns false when no outcome arrives in time. Tests that look at a purchase midway call
    // SDKMgr::Pay themselves.
    bool Pay(const std::string& productCode = "gem_1", float amount = 0.99f) {
        SDKMgr::Pay(productCode, amount, result.Callback());
        return session.RunUntil([&] { return result.got.has_value(); });
    }
    ScriptedServer server;
    // Needs the server's port, so it is declared after the server; it is also destroyed before it.
    SdkSession session{server.port};
    Result result;
};

TEST_F(Purchase, WithoutTheSdkEveryPurchaseSucceedsAtOnce) {
    SDKMgr::noSdk = true;
    SDKMgr::Pay("gem_1", 0.99f, result.Callback());
    // The switch is static and would otherwise carry over into later tests. The outcome is
    // compared without pumping the app, so the callback must have run inside Pay.
    SDKMgr::noSdk = false;
    EXPECT_EQ(result.got, (std::pair<bool, std::string>{true, "gem_1"}));
    EXPECT_TRUE(server.Received(kOrderPath).empty());
}

TEST_F(Purchase, AConfirmedPurchaseReturnsTheOrderIdAndKeepsNothing) {
    session.StartBridge();
    server.Script(kOrderPath, {{200, kOrder}});
    server.Script(kCheckPath, {{200, kConfirmed}});
    ASSERT_TRUE(Pay());
    EXPECT_EQ(result.got, (std::pair<bool, std::string>{true, "PC9"}));
    const std::string user = game::NetWork::Instance().UserID();
    EXPECT_EQ(server.Received(kOrderPath),
              std::vector<std::string>{"devOS=1&pf_id=2&channel_id=5&account_id=" + user +
                                       "&itemId=gem_1&money=0.99"});
    // The order id is passed twice, and the amount is the same text as in the order request.
    EXPECT_EQ(session.calls.Of("startPay"),
              std::vector<std::string>{R"(startPay("gem_1", "0.99", "USD", "PC9", "PC9"))"});
    const std::string check = server.Received(kCheckPath).at(0);
    EXPECT_EQ(FormField(check, "amount"), "0.99");
    EXPECT_EQ(FormField(check, "currency"), "USD");
    EXPECT_EQ(FormField(check, "goodsId"), "gem_1");
    EXPECT_EQ(FormField(check, "gameOrderId"), "PC9");
    EXPECT_EQ(FormField(check, "payChannelId"), "101");
    EXPECT_EQ(KeptOrders(), 0u);
    EXPECT_EQ(result.calls, 1);
}

TEST_F(Purchase, AnOrderTheServerDidNotMakeEndsWithTheOrderErrorAndNoPayment) {
    session.StartBridge();
    // The replies are a refusal, data without an id, an empty id, an array where an object
    // belongs, and no data at all. Status 1 alone is therefore not taken as an order.
    for (const std::string& reply :
         {std::string(R"({"status":0,"errorcode":1008})"), std::string(R"({"status":1,"data":{}})"),
          std::string(R"({"status":1,"data":{"order_id":""}})"), std::string(R"({"status":1,"data":[]})"),
          std::string(R"({"status":1})")}) {
        SCOPED_TRACE(reply);
        server.Script(kOrderPath, {{200, reply}});
        // Without the reset Pay would see the previous outcome and return before the new one
        // arrives.
        result = {};
        ASSERT_TRUE(Pay());
        EXPECT_EQ(result.got, (std::pair<bool, std::string>{false, game::Payments::kOrderError}));
    }
    EXPECT_TRUE(session.calls.Of("startPay").empty());
    EXPECT_EQ(KeptOrders(), 0u);
}

TEST_F(Purchase, APaymentTheSdkRefusesEndsWithItsExtraValue) {
    session.StartBridge(R"({"delay": 0, "pay": "cancel"})");
    server.Script(kOrderPath, {{200, kOrder}});
    ASSERT_TRUE(Pay());
    // The text is the order id from the SDK's answer and not one of the Payments error texts.
    EXPECT_EQ(result.got, (std::pair<bool, std::string>{false, "PC9"}));
    EXPECT_TRUE(server.Received(kCheckPath).empty());
    // Nothing was paid, so there is nothing to confirm later.
    EXPECT_EQ(KeptOrders(), 0u);
}

TEST_F(Purchase, APaidOrderIsKeptBeforeItsConfirmationAndConfirmedAtTheNextLogin) {
    session.StartBridge();
    server.Script(kOrderPath, {{200, kOrder}});
    server.Script(kCheckPath, {{200, kNotConfirmed}, {200, kConfirmed}});
    // Holds back the answers, which opens a gap between the arrival of the check request and its
    // reply; the kept list is inspected in that gap.
    server.delayMs = 300;
    SDKMgr::Pay("gem_1", 0.99f, result.Callback());
    ASSERT_TRUE(session.RunUntil([&] { return !server.Received(kCheckPath).empty(); }));
    EXPECT_EQ(KeptOrders(), 1u) << "kept while the confirmation is on its way";
    ASSERT_TRUE(session.RunUntil([&] { return result.got.has_value(); }));
    server.delayMs = 0;
    EXPECT_EQ(result.got, (std::pair<bool, std::string>{false, game::Payments::kCheckError}));
    const auto kept = SDKMgr::GetMissOrder();
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->vPayArgs.size(), 1u);
    // Product, order id and amount are what a later check needs; the amount is stored as the text
    // that was sent.
    EXPECT_EQ(kept->vPayArgs[0], (game::VPayArgs{"gem_1", "PC9", "0.99"}));

    session.Restart(); // a later start of the game: its verified login retries the kept orders
    session.StartBridge();
    SDKMgr::SubsidyOrder();
    SDKMgr::SubsidyOrder(); // a second retry while the first is on its way sends nothing more
    ASSERT_TRUE(
        session.RunUntil([&] { return session.game().CountEvents(SDKMgr::kMissOrderConfirmed) > 0; }));
    EXPECT_EQ(session.game().LastPayload<game::MessageArgs>(SDKMgr::kMissOrderConfirmed)->message, "gem_1");
    // One check before the restart and one after it, so the second SubsidyOrder call added none.
    EXPECT_EQ(server.Received(kCheckPath).size(), 2u);
    EXPECT_EQ(FormField(server.Received(kCheckPath).at(1), "amount"), "0.99");
    EXPECT_EQ(KeptOrders(), 0u);
    EXPECT_EQ(game::Payments::ConfirmedThisLogin(), std::vector<std::string>{"gem_1"});
    // The original purchase ended with kCheckError; the late confirmation is announced as an event
    // and does not call its callback again.
    EXPECT_EQ(result.calls, 1);
}

TEST_F(Purchase, AKeptOrderNotConfirmedAgainStaysForTheNextLogin) {
    session.StartBridge();
    SDKMgr::SaveMissOrder("gem_1", "PC1", "0.99");
    SDKMgr::SaveMissOrder("gem_5", "PC2", "4.99");
    // A single scripted answer serves the checks of both kept orders.
    server.Script(kCheckPath, {{200, kNotConfirmed}});
    SDKMgr::SubsidyOrder();
    ASSERT_TRUE(session.RunUntil([&] { return server.Received(kCheckPath).size() == 2; }));
    // The server notes a request before the game has handled its reply, so the app runs on until
    // the refusals have been processed.
    e2etest::RunFor(session.game().app(), 0.1);
    EXPECT_EQ(KeptOrders(), 2u);
    EXPECT_EQ(session.game().CountEvents(SDKMgr::kMissOrderConfirmed), 0);
}

TEST_F(Purchase, APaymentAnswerForAnotherOrderIsIgnored) {
    // With "silent" the SDK gives no answer of its own, so the test can supply answers through
    // PayCallBack in any order it likes.
    session.StartBridge(R"({"delay": 0, "pay": "silent"})");
    server.Script(kOrderPath, {{200, kOrder}});
    server.Script(kCheckPath, {{200, kConfirmed}});
    SDKMgr::Pay("gem_1", 0.99f, result.Callback());
    ASSERT_TRUE(session.RunUntil([&] { return session.calls.Count("startPay") == 1; }));
    game::AndroidSDKBridge::PayCallBack(R"({"statusCode":"0","gameExtra":"PC-other"})");
    e2etest::RunFor(session.game().app(), 0.1);
    EXPECT_FALSE(result.got);
    EXPECT_TRUE(server.Received(kCheckPath).empty());
    EXPECT_EQ(KeptOrders(), 0u);
    // The stray answer leaves the waiting order untouched: the correct answer below still
    // completes it.
    EXPECT_EQ(session.game().CountLogs("an answer for order \"PC-other\" while order PC9 waits is ignored"),
              1);

    game::AndroidSDKBridge::PayCallBack(R"({"statusCode":"0","gameExtra":"PC9"})");
    ASSERT_TRUE(session.RunUntil([&] { return result.got.has_value(); }));
    EXPECT_EQ(result.got, (std::pair<bool, std::string>{true, "PC9"}));
    game::AndroidSDKBridge::PayCallBack(R"({"statusCode":"0","gameExtra":"PC9"})"); // repeated
    e2etest::RunFor(session.game().app(), 0.1);
    // The repeated answer finds no purchase waiting, so it leads to neither a second callback nor
    // a second check.
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(server.Received(kCheckPath).size(), 1u);
}

TEST_F(Purchase, OnePurchaseAtATime) {
    session.StartBridge(R"({"delay": 0, "pay": "silent"})");
    server.Script(kOrderPath, {{200, kOrder}});
    SDKMgr::Pay("gem_1", 0.99f, result.Callback());
    Result second;
    SDKMgr::Pay("gem_5", 4.99f, second.Callback());
    // The refusal comes inside the call, before the app is pumped, and leaves the first purchase
    // running.
    EXPECT_EQ(second.got, (std::pair<bool, std::string>{false, game::Payments::kBusy}));
    ASSERT_TRUE(session.RunUntil([&] { return session.calls.Count("startPay") == 1; }));
    EXPECT_EQ(server.Received(kOrderPath).size(), 1u);
}

TEST_F(Purchase, TheAmountIsTheSameTextInEveryRequest) {
    session.StartBridge();
    server.Script(kCheckPath, {{200, kConfirmed}});
    // 4.99f is really about 4.9899998, so the text has to be rounded; 10.0f must become "10"
    // without decimals. One differing digit between the requests would make the amounts disagree.
    const std::pair<float, const char*> cases[] = {
        {4.99f, "4.99"}, {10.0f, "10"}, {0.1f, "0.1"}, {1234.5f, "1234.5"}};
    for (const auto& [amount, text] : cases) {
        SCOPED_TRACE(text);
        server.Script(kOrderPath, {{200, kOrder}});
        result = {};
        // Cleared so that at(0) below is the call of this round; the server's lists keep growing,
        // which is why back() is used there.
        session.calls.Clear();
        ASSERT_TRUE(Pay("gem_1", amount));
        EXPECT_TRUE(server.Received(kOrderPath).back().ends_with(std::string("&money=") + text));
        EXPECT_EQ(session.calls.Of("startPay").at(0),
                  std::string(R"(startPay("gem_1", ")") + text + R"(", "USD", "PC9", "PC9"))");
        EXPECT_EQ(FormField(server.Received(kCheckPath).back(), "amount"), text);
    }
}

// --- against the development server ---

TEST(PurchaseAtTheServer, AnOrderPaidLateIsConfirmedAtTheNextLoginAndLeavesTheList) {
    e2etest::TempDir dir;
    const int port = e2etest::FreePort();
    e2etest::WriteConfig(dir.path(), port);
    e2etest::ServerProcess server(dir.path() / "server.db", dir.path() / "pillarclimb.toml", port);
    // With this option the server confirms an order only once its payment has been reported, so
    // the first check must fail.
    server.Start({"--require-payment"});
    SdkSession session(port); // ends first: its open connections would hold the server's stop
    session.StartManager();
    ASSERT_TRUE(session.RunUntilVerified());

    Result result;
    SDKMgr::Pay("gem_1", 0.99f, result.Callback());
    ASSERT_TRUE(session.RunUntil([&] { return result.got.has_value(); }));
    EXPECT_EQ(result.got, (std::pair<bool, std::string>{false, game::Payments::kCheckError}));
    ASSERT_EQ(KeptOrders(), 1u);
    const std::string orderId = SDKMgr::GetMissOrder()->vPayArgs[0].m_Order_id;
    nlohmann::json orders = nlohmann::json::parse(server.Get("/__test/orders"));
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]["order_id"], orderId);
    EXPECT_EQ(orders[0]["paid_at"], 0);
    // The check was counted although it was refused; the retry after the restart brings the count
    // to 2.
    EXPECT_EQ(orders[0]["checks"], 1);

    // The store tells the payment server afterwards; the next start of the game confirms it.
    ASSERT_EQ(server.Post("/__test/payment", {{"order_id", orderId}}), R"({"status":1})");
    session.Restart();
    // SubsidyOrder is not called here: the login that the manager goes through has to retry the
    // kept order by itself.
    session.StartManager();
    ASSERT_TRUE(
        session.RunUntil([&] { return session.game().CountEvents(SDKMgr::kMissOrderConfirmed) > 0; }));
    EXPECT_EQ(session.game().LastPayload<game::MessageArgs>(SDKMgr::kMissOrderConfirmed)->message, "gem_1");
    EXPECT_EQ(KeptOrders(), 0u);
    orders = nlohmann::json::parse(server.Get("/__test/orders"));
    EXPECT_GT(orders[0]["paid_at"].get<int64_t>(), 0);
    EXPECT_GT(orders[0]["confirmed_at"].get<int64_t>(), 0);
    EXPECT_EQ(orders[0]["checks"], 2);
}

} // namespace
