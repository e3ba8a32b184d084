// The game server's orders: made at a purchase, confirmed by the payment check the client signs
// with the pay key.

#include "server/body_limit.h"
#include "server/form_text.h"
#include "server/game_server.h"
#include "server/json_reply.h"
#include "server/signature.h"
#include "server/text_check.h"

#include <mutex>
#include <random>

namespace game::server {

namespace {

// Joins "PC", the time in seconds and 12 random hexadecimal digits: at 1700000000 that is
// "PC1700000000" and 12 more, 24 characters. The random part tells apart orders made within one
// second.
std::string NewOrderId(int64_t now) {
    static std::mutex mutex;
    static std::random_device rd;
    // rd is shared by the connection threads, and one std::random_device must not be called by
    // several at once.
    std::lock_guard lock(mutex);
    static const char* kHex = "0123456789abcdef";
    std::string id = "PC" + std::to_string(now);
    // The mask keeps the low four bits, an index from 0 to 15 into the 16 digits.
    for (int i = 0; i < 12; ++i) id += kHex[rd() & 15];
    return id;
}

} // namespace

void GameServer::RequestOrder(const httplib::Request& req, httplib::Response& res) {
    const auto request = ReadRequest(req, res, EndpointTable::RequestOrder());
    if (!request) return;
    if (!Fixed("devOS", request->Value("devOS"), "1", req, res) ||
        !Fixed("pf_id", request->Value("pf_id"), "2", req, res) ||
        !Fixed("channel_id", request->Value("channel_id"), "5", req, res))
        return;
    if (request->Value("account_id").empty() || request->Value("itemId").empty()) {
        Reject(res, ErrorCode::BadParameters, "Pay/order wants an account_id and an itemId", req);
        return;
    }
    if (!TextCheck::Amount(request->Value("money"))) {
        Reject(res, ErrorCode::BadParameters, "Pay/order wants the money as a decimal amount of 0 or more",
               req);
        return;
    }
    ServerStore::Order o;
    // One reading of the clock serves the record, the order ID and the reply, so the three agree.
    o.createdAt = now();
    o.orderId = NewOrderId(o.createdAt);
    o.accountId = request->Value("account_id");
    o.itemId = request->Value("itemId");
    o.money = request->Value("money");
    // Built before the store call because it is handed over with the order. What is sent is the
    // text AddOrder returns, which for a repeat names the earlier order and not o.
    const std::string answer = JsonText(
        Json{{"status", 1}, {"data", Json{{"order_id", o.orderId}, {"time", o.createdAt}, {"url", ""}}}});
    // A repeat gets the order of the first request, not a second one.
    res.set_content(m_store->AddOrder(Identity(request->text, req, answer), o), kJson);
}

// Follows the sequence of ReadSigned, but on a form body and with the pay key of the route, then
// matches the form against the stored order.
void GameServer::CheckOrder(const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader& body, const std::string& payKey) {
    static const char* kFields[] = {"payChannelId", "accountName", "gameOrderId", "timestamp",
                                    "currency",     "goodsId",     "amount",      "sign"};
    std::string formText;
    if (!BodyLimit::Read(body, m_options.maxBodyBytes, formText)) {
        Note(req, "the form is longer than " + std::to_string(m_options.maxBodyBytes) + " bytes");
        res.status = 413;
        // The rest of the form may be unread and must not be taken for the next request.
        res.set_header("Connection", "close");
        return;
    }
    const auto form = FormText::Decode(formText);
    if (!form) {
        Reject(res, ErrorCode::BadRequest, "the form is not URL-encoded text", req);
        return;
    }
    for (const char* f : kFields)
        if (FormText::Count(*form, f) != 1) {
            Reject(res, ErrorCode::BadRequest, std::string("the form needs exactly one \"") + f + "\"", req);
            return;
        }
    auto field = [&](const char* name) { return FormText::Value(*form, name); };
    const std::string time = field("timestamp");
    if (!TextCheck::Digits(time)) {
        Reject(res, ErrorCode::BadRequest, "the time stamp is not a number", req);
        return;
    }
    // The text has to match the client's byte for byte: decoded values in double quotes, names in
    // alphabetical order, beginning like accountName="a1"&amount="6". The time stamp goes to Check
    // separately, and sign itself is left out.
    const std::string signedText = "accountName=\"" + field("accountName") + "\"&amount=\"" +
                                   field("amount") + "\"&currency=\"" + field("currency") +
                                   "\"&gameOrderId=\"" + field("gameOrderId") + "\"&goodsId=\"" +
                                   field("goodsId") + "\"&payChannelId=\"" + field("payChannelId") + "\"";
    if (!Signature::Check(signedText, time, payKey, field("sign"))) {
        Reject(res, ErrorCode::BadSignature, "bad signature", req);
        return;
    }
    const int64_t skew = std::stoll(time) - now();
    if (skew > m_options.maxClockSkewSeconds || skew < -m_options.maxClockSkewSeconds) {
        Reject(res, ErrorCode::StaleTime, "stale time stamp", req);
        return;
    }
    if (!Fixed("payChannelId", field("payChannelId"), "101", req, res) ||
        !Fixed("currency", field("currency"), "USD", req, res))
        return;
    const auto order = m_store->FindOrder(field("gameOrderId"));
    // Counts checks that fail below as well, but not those for an unknown order.
    if (order) m_store->CountCheck(order->orderId);
    // The test for a missing order comes first, as the rest dereferences it. The amount is
    // compared as text, so a check with "6.00" does not match an order made with "6".
    if (!order || order->accountId != field("accountName") || order->itemId != field("goodsId") ||
        order->money != field("amount")) {
        Reject(res, ErrorCode::BadOrder, "no such order for this account, goods and amount", req);
        return;
    }
    // A paidAt of 0 stands for not paid; without requirePayment it is ignored.
    if (m_options.requirePayment && order->paidAt == 0) {
        Reject(res, ErrorCode::Unpaid, "the order has not been paid", req);
        return;
    }
    // Confirming again (a missed order sent at a later login) is answered as the first time.
    m_store->ConfirmOrder(order->orderId, now());
    Reply(res, Json{{"status", 1}, {"data", Json{{"gameOrderId", order->orderId}}}});
}

} // namespace game::server
