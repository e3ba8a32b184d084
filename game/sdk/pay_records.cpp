/*
 * Turns purchase records into JSON and back, with a different answer to bad input on each side.
 * Order::Parse returns nothing for a malformed server reply, while Verification::FromJson throws
 * an error that names the place, which MissedOrders puts in its log line. ToJson and FromJson must
 * agree on the member names, since one reads what the other stored.
 */
#include "game/sdk/pay_records.h"

#include "game/data/json_mapper.h"

#include <limits>

namespace game {

using Json = JsonMapper::Json;

namespace {

// A text member: absent leaves `out`; null is empty; anything else but a string is an error.
bool ReadText(const Json& object, const char* name, std::string& out) {
    // True means no member of the wrong kind, not that a value was found; a caller that needs the
    // text must test it for empty.
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool ReadInt(const Json& object, const char* name, int& out) {
    const auto it = object.find(name);
    if (it == object.end()) return true;
    // Unlike in ReadText, null is refused here, and so is 1.0, which JSON holds as a
    // floating-point number.
    if (!it->is_number_integer()) return false;
    const auto n = it->get<int64_t>();
    // Compared in 64 bits before narrowing: 2147483648 is refused instead of wrapping to a
    // negative int.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(n);
    return true;
}

} // namespace

std::optional<Order> Order::Parse(std::string_view json) {
    // The false turns parse exceptions off; broken text then gives a discarded value, which is no
    // object, so the next test covers both cases.
    const Json reply = Json::parse(json, nullptr, false);
    if (!reply.is_object()) return std::nullopt;
    Order order;
    if (!ReadInt(reply, "status", order.status)) return std::nullopt;
    const auto data = reply.find("data");
    // A reply without data still counts as parsed, with its status and an empty order_id, so the
    // caller has to check the id.
    if (data == reply.end() || data->is_null()) return order;
    if (!data->is_object()) return std::nullopt;
    if (!ReadText(*data, "order_id", order.data.order_id) || !ReadInt(*data, "time", order.data.time) ||
        !ReadText(*data, "url", order.data.url))
        return std::nullopt;
    return order;
}

std::string Verification::ToJson() const {
    Json list = Json::array();
    for (const VPayArgs& v : vPayArgs)
        list.push_back(
            Json{{"m_ProductCode", v.m_ProductCode}, {"m_Order_id", v.m_Order_id}, {"m_Amount", v.m_Amount}});
    return JsonMapper::Write(Json{{"vPayArgs", list}});
}

Verification Verification::FromJson(std::string_view json) {
    Verification list;
    JsonMapper::Read(json, "Verification",
                     {{"vPayArgs", [&list](const Json& value, const std::string& where) {
                           if (!value.is_array()) throw JsonMapError(where + ": wants an array of orders");
                           for (size_t i = 0; i < value.size(); ++i) {
                               VPayArgs v;
                               const std::string at = where + "[" + std::to_string(i) + "]";
                               JsonMapper::ReadObject(
                                   value[i], at.c_str(),
                                   {{"m_ProductCode",
                                     [&v](const Json& x, const std::string& w) {
                                         v.m_ProductCode = JsonMapper::ToText(x, w);
                                     }},
                                    {"m_Order_id",
                                     [&v](const Json& x, const std::string& w) {
                                         v.m_Order_id = JsonMapper::ToText(x, w);
                                     }},
                                    {"m_Amount", [&v](const Json& x, const std::string& w) {
                                         v.m_Amount = JsonMapper::ToText(x, w);
                                     }}});
                               // The id is what a confirmation and a removal go by, so an order
                               // without one is useless. One such entry rejects the whole list,
                               // and the orders read before it are not returned.
                               if (v.m_Order_id.empty()) throw JsonMapError(at + ": has no m_Order_id");
                               list.vPayArgs.push_back(std::move(v));
                           }
                       }}});
    return list;
}

} // namespace game
