// The account, order and payment stand-ins under test control: failures on request for one path,
// the payment notice with --require-payment, the order listing, and the members whose values are
// fixed.

#include "server_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sqlite3.h>

namespace {

using game::server::ErrorCode;
using Json = nlohmann::json;
using namespace servertest;

const std::string kLogin = "/User/Login" + SignedQuery("sid=token123&pf_id=2&channel_id=5");
const std::string kOrderData = "devOS=1&pf_id=2&channel_id=5&account_id=u1&itemId=gold_1&money=0.99";

// Adds shorthands for the order's life to the server fixture: Order places one, Check asks for its
// confirmation, and Orders lists what the server has recorded. All go through HTTP, so the tests
// see what a client would see.
class PaymentStandIn : public ServerTest {
protected:
    // A new order of u1 for gold_1 at 0.99; its id.
    std::string Order(int64_t time = kNow) {
        // The time is part of the signed request, and a repeated signed request gets the same
        // order back. A test that wants two orders has to pass two different times.
        const std::string reply = Get("/Pay/order" + SignedQuery(kOrderData, time));
        // A reply without an order_id yields null here, and converting that to a string throws, so
        // a refused order ends the test at once.
        return Json::parse(reply)["data"]["order_id"];
    }
    // Gives 0 when the order is confirmed, otherwise the error code. The account, goods and amount
    // come from the defaults of OrderCheck, which match kOrderData.
    int Check(const std::string& orderId) {
        OrderCheck check;
        check.orderId = orderId;
        return Code(Post("/sdk/Pay/checkOrder/g/2", check.Form()));
    }
    Json Orders() { return Json::parse(Get("/__test/orders")); }
};

TEST_F(PaymentStandIn, TheNextRequestsOfOnePathFailAsAsked) {
    const std::string log = kLoginStepPath + SignedQuery(kLoginStep);
    EXPECT_EQ(Post("/__test/control", {{"fail_path", "/User/Login"}, {"fail_next", "2"}}), R"({"status":1})");
    EXPECT_EQ(Code(Get(kLogin)), static_cast<int>(ErrorCode::BadLogin));
    // Does not use up a failure: of the two asked for, one is spent before this request and one
    // after it.
    EXPECT_EQ(Code(Get(log)), 0) << "another path passes";
    EXPECT_EQ(Code(Get(kLogin)), static_cast<int>(ErrorCode::BadLogin));
    EXPECT_EQ(Code(Get(kLogin)), 0) << "two, then it passes";

    // With fail_with the failure is a bare HTTP status in place of a JSON reply with an error
    // code.
    EXPECT_EQ(
        Post("/__test/control", {{"fail_path", "/Pay/order"}, {"fail_next", "1"}, {"fail_with", "503"}}),
        R"({"status":1})");
    EXPECT_EQ(Get("/Pay/order" + SignedQuery(kOrderData)), "HTTP 503");
    // The very same signed request now succeeds, so the failed attempt was not remembered as its
    // answer.
    EXPECT_EQ(Get("/Pay/order" + SignedQuery(kOrderData)).substr(0, 11), R"({"status":1)");

    EXPECT_EQ(Post("/__test/control", {{"fail_path", "/sdk/Pay/checkOrder/g/2"}, {"fail_next", "1"}}),
              R"({"status":1})");
    // Order() runs first, but on another path, so the single failure is still there for the check.
    EXPECT_EQ(Check(Order()), static_cast<int>(ErrorCode::BadOrder));
}

TEST_F(PaymentStandIn, AControlThatCannotBeUsedIsRefused) {
    // In turn: a count without a path, a negative count, a count that is no number, a status that
    // is not accepted, and a fail_every written with an exponent.
    for (const httplib::Params& form :
         {httplib::Params{{"fail_next", "2"}},
          httplib::Params{{"fail_path", "/User/Login"}, {"fail_next", "-1"}},
          httplib::Params{{"fail_path", "/User/Login"}, {"fail_next", "x"}},
          httplib::Params{{"fail_path", "/User/Login"}, {"fail_next", "1"}, {"fail_with", "404"}},
          httplib::Params{{"fail_every", "1e3"}}})
        EXPECT_EQ(Post("/__test/control", form), "HTTP 400");
    // Three of the refused forms named this path, so a login that passes shows that no part of
    // them took effect.
    EXPECT_EQ(Code(Get(kLogin)), 0) << "nothing was changed";
}

TEST_F(PaymentStandIn, UnderRequirePaymentOnlyAnOrderReportedPaidIsConfirmed) {
    game::server::ServerOptions options;
    options.requirePayment = true;
    // Replaces the server that SetUp started with default options, under which the first check
    // below would already confirm the order.
    StartServer(options);
    const std::string id = Order();
    EXPECT_EQ(Check(id), static_cast<int>(ErrorCode::Unpaid));
    Json orders = Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]["order_id"], id);
    EXPECT_EQ(orders[0]["created_at"], kNow);
    EXPECT_EQ(orders[0]["paid_at"], 0);
    EXPECT_EQ(orders[0]["confirmed_at"], 0);
    // A refused check is counted as well, though it leaves confirmed_at at 0.
    EXPECT_EQ(orders[0]["checks"], 1);

    // The clock moves before each notice, so the listing can tell which of the two set paid_at:
    // kNow + 60 or kNow + 120.
    m_now = kNow + 60;
    EXPECT_EQ(Post("/__test/payment", {{"order_id", id}}), R"({"status":1})");
    EXPECT_EQ(Code(Post("/__test/payment", {{"order_id", "PC0"}})), static_cast<int>(ErrorCode::BadOrder));
    m_now = kNow + 120;
    EXPECT_EQ(Post("/__test/payment", {{"order_id", id}}), R"({"status":1})") << "a repeated notice";
    EXPECT_EQ(Check(id), 0);
    orders = Orders();
    EXPECT_EQ(orders[0]["paid_at"], kNow + 60) << "the first notice counts";
    EXPECT_EQ(orders[0]["confirmed_at"], kNow + 120);
    // One check refused as unpaid and one that confirmed.
    EXPECT_EQ(orders[0]["checks"], 2);
}

TEST_F(PaymentStandIn, WithoutRequirePaymentAnUnpaidOrderIsConfirmed) {
    const std::string id = Order();
    EXPECT_EQ(Check(id), 0);
    // Confirming does not mark the order as paid; only a notice does that.
    EXPECT_EQ(Orders()[0]["paid_at"], 0);
}

TEST_F(PaymentStandIn, TheFixedMembersMustHaveTheirValues) {
    // Each request departs in one member from the accepted devOS=1, pf_id=2 and channel_id=5.
    const std::pair<std::string, const char*> requests[] = {
        {"/User/Login" + SignedQuery("sid=token123&pf_id=3&channel_id=5"), "pf_id"},
        {"/User/Login" + SignedQuery("sid=token123&pf_id=2&channel_id=6"), "channel_id"},
        {"/Pay/order" + SignedQuery("devOS=2&pf_id=2&channel_id=5&account_id=u1&itemId=gold_1&money=0.99"),
         "devOS"},
        {"/Pay/order" + SignedQuery("devOS=1&pf_id=1&channel_id=5&account_id=u1&itemId=gold_1&money=0.99"),
         "pf_id"},
        {"/Pay/order" + SignedQuery("devOS=1&pf_id=2&channel_id=0&account_id=u1&itemId=gold_1&money=0.99"),
         "channel_id"},
    };
    for (const auto& [target, member] : requests) {
        const std::string reply = Get(target);
        EXPECT_EQ(Code(reply), static_cast<int>(ErrorCode::BadParameters)) << member;
        // The error code is the same for each case, so the message must name the member to show
        // that the right one was refused.
        EXPECT_NE(reply.find(std::string(member) + " must be"), std::string::npos) << reply;
    }
    OrderCheck check;
    check.orderId = Order();
    // The unary + turns each lambda into a plain function pointer; without it the two would have
    // different types and could not share one list.
    for (auto change :
         {+[](OrderCheck& c) { c.currency = "EUR"; }, +[](OrderCheck& c) { c.payChannelId = "102"; }}) {
        OrderCheck c = check;
        change(c);
        // Form() signs after the change, so the signature fits the altered currency or channel and
        // cannot be the cause of the refusal.
        EXPECT_EQ(Code(Post("/sdk/Pay/checkOrder/g/2", c.Form())),
                  static_cast<int>(ErrorCode::BadParameters));
    }
    EXPECT_EQ(Orders()[0]["confirmed_at"], 0);
}

TEST_F(PaymentStandIn, ADatabaseOfTheEarlierVersionIsBroughtUpToDate) {
    const std::string id = Order();
    // The server has to let go of the database before its tables are altered from here.
    m_server.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / "server.db").c_str(), &db), SQLITE_OK);
    // What version 1 had: no payment columns, and the index on the reports' texts.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "ALTER TABLE orders DROP COLUMN paid_at; ALTER TABLE orders DROP COLUMN checks; "
                     "ALTER TABLE reports ADD COLUMN data_md5 TEXT NOT NULL DEFAULT ''; "
                     "CREATE INDEX reports_by_text ON reports (endpoint, user_id, data_md5, received_at); "
                     "PRAGMA user_version = 1;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    // m_dir is already set, so this opens the altered database and not a new one.
    StartServer({});
    const Json orders = Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]["order_id"], id);
    // An order from before the column existed counts as unpaid.
    EXPECT_EQ(orders[0]["paid_at"], 0);
    EXPECT_EQ(Check(id), 0);
}

} // namespace
