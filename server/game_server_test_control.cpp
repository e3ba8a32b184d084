// The test control: what tests and the development tools read and steer, for callers on this
// machine only.

#include "server/game_server.h"
#include "server/json_reply.h"
#include "server/text_check.h"

#include <map>
#include <optional>
#include <string>

namespace game::server {

namespace {

// A caller elsewhere gets 403 and nothing else.
bool FromLoopback(const httplib::Request& req, httplib::Response& res) {
    if (req.remote_addr == "127.0.0.1" || req.remote_addr == "::1") return true;
    res.status = 403;
    return false;
}

// A whole number of 0 or more, or nothing.
std::optional<int> Count(const std::string& text) {
    // Nine digits at most keep the value within a 32-bit int: 999999999 converts, while
    // "1000000000" has ten characters and yields nothing instead of making stoi throw.
    if (!TextCheck::Digits(text) || text.size() > 9) return std::nullopt;
    return std::stoi(text);
}

} // namespace

void GameServer::ListReports(const httplib::Request& req, httplib::Response& res) {
    if (!FromLoopback(req, res)) return;
    // Made an array from the start, so that a store without matching reports answers [] and not
    // null.
    Json list = Json::array();
    // A missing "endpoint" parameter reads as an empty string, which Reports() takes as every
    // endpoint. The stored params are JSON text; parsing them nests them in the answer instead of
    // quoting them as one string.
    for (const ServerStore::Report& r : m_store->Reports(req.get_param_value("endpoint")))
        list.push_back(Json{{"id", r.id},
                            {"endpoint", r.endpoint},
                            {"user_id", r.userId},
                            {"client_time", r.clientTime},
                            {"received_at", r.receivedAt},
                            {"params", Json::parse(r.params)}});
    Reply(res, list);
}

void GameServer::ListOrders(const httplib::Request& req, httplib::Response& res) {
    if (!FromLoopback(req, res)) return;
    Json list = Json::array();
    for (const ServerStore::Order& o : m_store->Orders())
        list.push_back(Json{{"order_id", o.orderId},
                            {"account_id", o.accountId},
                            {"item_id", o.itemId},
                            {"money", o.money},
                            {"created_at", o.createdAt},
                            {"paid_at", o.paidAt},
                            {"confirmed_at", o.confirmedAt},
                            {"checks", o.checks}});
    Reply(res, list);
}

void GameServer::PaymentNotice(const httplib::Request& req, httplib::Response& res) {
    if (!FromLoopback(req, res)) return;
    // MarkPaid() is false only when no order has this id. A second notice for a paid order
    // succeeds too, and the first payment time stays.
    if (!m_store->MarkPaid(req.get_param_value("order_id"), now())) {
        Reject(res, ErrorCode::BadOrder, "no such order", req);
        return;
    }
    res.set_content(kOk, kJson);
}

// Reads and checks the parameters first and applies them only at the end, so a refused request
// leaves the earlier settings as they were.
void GameServer::Control(const httplib::Request& req, httplib::Response& res) {
    if (!FromLoopback(req, res)) return;
    auto refuse = [&res](const char* why) {
        res.status = 400;
        res.set_content(std::string(why) + "\n", "text/plain");
    };
    // An empty optional means "not given" and leaves that setting alone; a given 0 is still
    // applied.
    std::optional<int> failEvery, delayMs, failNext;
    for (auto [name, value] :
         {std::pair{"fail_every", &failEvery}, {"delay_ms", &delayMs}, {"fail_next", &failNext}})
        if (req.has_param(name) && !(*value = Count(req.get_param_value(name))))
            return refuse("fail_every, delay_ms and fail_next want whole numbers of 0 or more");
    // Checked even when fail_next is absent, so a misspelt kind is refused in either case.
    const std::string failWith = req.has_param("fail_with") ? req.get_param_value("fail_with") : "refusal";
    const std::map<std::string, FaultPlan::Kind> kinds = {{"refusal", FaultPlan::Kind::Refusal},
                                                          {"fault", FaultPlan::Kind::Fault},
                                                          {"503", FaultPlan::Kind::Unavailable}};
    const auto kind = kinds.find(failWith);
    if (kind == kinds.end()) return refuse("fail_with is refusal, fault or 503");
    const std::string failPath = req.get_param_value("fail_path");
    // rfind from position 0 can match only at the very start, so this asks for a leading slash; an
    // empty or missing fail_path is refused too.
    if (failNext && failPath.rfind('/', 0) != 0)
        return refuse("fail_next wants a fail_path such as /User/Login");
    if (failEvery) SetFailEvery(*failEvery);
    if (delayMs) SetDelayMs(*delayMs);
    // "1" switches it on, another value switches it off, and leaving the parameter out changes
    // nothing.
    if (req.has_param("down")) SetDown(req.get_param_value("down") == "1");
    if (failNext) FailNext(failPath, *failNext, kind->second);
    res.set_content(kOk, kJson);
}

} // namespace game::server
