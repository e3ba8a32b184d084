#include "server/game_server.h"

#include "server/form_text.h"
#include "server/param_text.h"
#include "server/signature.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <iostream>
#include <mutex>
#include <random>

namespace game::server {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kGameId = "10";
constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kOk = R"({"status":1})";

struct LogEndpointDef {
    const char* path;
    std::vector<std::string> keys;
};

// The log API: each endpoint with the keys of its parameter text, in the order the game writes them.
const std::vector<LogEndpointDef>& LogEndpoints() {
    static const std::vector<LogEndpointDef> defs = {
        {"/Api/GeneralClientServer/loginStepLog",
         {"version", "devOs", "abTest", "userId", "uuid", "devVer", "device", "mobile", "deviceTime", "batch",
          "step", "outTime"}},
        {"/Api/GeneralClientServer/checkpointLog",
         {"version", "abTest", "devOs", "userId", "mode", "checkpointId", "state", "startTime", "endTime",
          "useTime", "attr", "attr1"}},
        {"/Api/GeneralClientServer/itemGetLog",
         {"version", "abTest", "devOs", "userId", "checkpointId", "itemId", "itemType", "sourceId",
          "quantity"}},
        {"/Api/GeneralClientServer/itemConsumeLog",
         {"version", "abTest", "devOs", "userId", "checkpointId", "itemId", "itemType", "sourceId",
          "quantity"}},
        {"/Api/GeneralClientServer/watchingVideoLog",
         {"devOs", "version", "abTest", "userId", "type", "obj", "isFinish"}},
        {"/Api/GeneralClientServer/startupTimeLog",
         {"area", "devOs", "userId", "version", "abTest", "initializeTime", "loginTime", "verifyTime",
          "getDataTime", "isInstallFacebook"}},
        {"/Api/pelvaroClientServer/playerDieLog",
         {"version", "abTest", "devOs", "userId", "dieType", "checkpointId"}},
        {"/Api/pelvaroClientServer/giftLog", {"version", "abTest", "devOs", "userId", "giftType"}},
    };
    return defs;
}

bool AllDigits(const std::string& s) {
    if (s.empty() || s.size() > 18) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

void Reply(httplib::Response& res, const Json& body) {
    res.set_content(body.dump(), kJson);
}

Json Ok() {
    return Json{{"status", 1}};
}

std::string NewOrderId(int64_t now) {
    static std::mutex mutex;
    static std::random_device rd;
    std::lock_guard lock(mutex);
    static const char* kHex = "0123456789abcdef";
    std::string id = "PC" + std::to_string(now);
    for (int i = 0; i < 12; ++i) id += kHex[rd() & 15];
    return id;
}

} // namespace

GameServer::GameServer(ServerOptions options)
    : now([] { return static_cast<int64_t>(std::time(nullptr)); }), m_options(std::move(options)),
      m_store(std::make_unique<ServerStore>(m_options.db)), m_http(std::make_unique<httplib::Server>()),
      m_failEvery(m_options.failEvery), m_delayMs(m_options.delayMs) {
    m_http->set_payload_max_length(m_options.maxBodyBytes);
    m_http->set_read_timeout(5, 0);
    m_http->set_write_timeout(5, 0);
    m_http->set_keep_alive_timeout(5);
    // The library's default closes a connection after five requests; a busy client would then
    // open thousands of connections a second and run out of local ports.
    m_http->set_keep_alive_max_count(1000);
    m_http->set_tcp_nodelay(true);
    Routes();
    if (!m_options.webRoot.empty()) {
        if (!m_http->set_mount_point("/", m_options.webRoot.string()))
            throw std::runtime_error("pillarclimb-server: " + m_options.webRoot.string() +
                                     " is not a folder");
        // Browsers compile WebAssembly while it downloads only when it comes as such.
        m_http->set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    }
}

GameServer::~GameServer() {
    Stop();
}

int GameServer::Bind() {
    if (m_options.port == 0) {
        m_port = m_http->bind_to_any_port(m_options.host);
    } else {
        m_port = m_http->bind_to_port(m_options.host, m_options.port) ? m_options.port : -1;
    }
    if (m_port <= 0)
        throw std::runtime_error("pillarclimb-server: cannot listen on " + m_options.host + ":" +
                                 std::to_string(m_options.port));
    return m_port;
}

void GameServer::Run() {
    m_http->listen_after_bind();
}

void GameServer::Start() {
    Bind();
    m_thread = std::thread([this] { Run(); });
    while (!m_http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void GameServer::Stop() {
    m_http->stop();
    if (m_thread.joinable()) m_thread.join();
}

bool GameServer::Inject(const httplib::Request& req, httplib::Response& res) {
    if (req.path.rfind("/__test/", 0) == 0) return false;
    const uint64_t n = ++m_requests;
    if (const int delay = m_delayMs.load(); delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    const int every = m_failEvery.load();
    if (m_down.load() || (every > 0 && n % static_cast<uint64_t>(every) == 0)) {
        res.status = 503;
        res.set_content("injected failure", "text/plain");
        return true;
    }
    return false;
}

void GameServer::Reject(httplib::Response& res, ErrorCode code, const std::string& message,
                        const httplib::Request& req) {
    if (m_options.verbose) std::cerr << "pillarclimb-server: " << req.path << ": " << message << "\n";
    Reply(res, Json{{"status", 0}, {"errorcode", static_cast<int>(code)}, {"message", message}});
}

std::string GameServer::SignedData(const httplib::Request& req, httplib::Response& res,
                                   const std::string& key, int64_t* timeStamp) {
    const auto query = FormText::Query(req.target);
    if (!query) {
        Reject(res, ErrorCode::BadRequest, "the query is not URL-encoded text", req);
        return {};
    }
    for (const char* name : {"g", "time", "data", "sign"})
        if (FormText::Count(*query, name) != 1) {
            Reject(res, ErrorCode::BadRequest, std::string("the query needs exactly one \"") + name + "\"",
                   req);
            return {};
        }
    if (FormText::Value(*query, "g") != kGameId) {
        Reject(res, ErrorCode::WrongGame, "unknown game", req);
        return {};
    }
    const std::string time = FormText::Value(*query, "time");
    const std::string data = FormText::Value(*query, "data");
    if (!AllDigits(time)) {
        Reject(res, ErrorCode::BadRequest, "the time stamp is not a number", req);
        return {};
    }
    if (!Signature::Check(data, time, key, FormText::Value(*query, "sign"))) {
        Reject(res, ErrorCode::BadSignature, "bad signature", req);
        return {};
    }
    const int64_t clientTime = std::stoll(time);
    const int64_t skew = clientTime - now();
    if (skew > m_options.maxClockSkewSeconds || skew < -m_options.maxClockSkewSeconds) {
        Reject(res, ErrorCode::StaleTime, "stale time stamp", req);
        return {};
    }
    if (timeStamp) *timeStamp = clientTime;
    if (data.empty()) {
        Reject(res, ErrorCode::BadParameters, "no parameters", req);
        return {};
    }
    return data;
}

void GameServer::Routes() {
    m_http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        return Inject(req, res) ? httplib::Server::HandlerResponse::Handled
                                : httplib::Server::HandlerResponse::Unhandled;
    });
    m_http->set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown error";
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            std::cerr << "pillarclimb-server: " << req.path << ": " << what << "\n";
            res.status = 200;
            Reply(res, Json{{"status", 0},
                            {"errorcode", static_cast<int>(ErrorCode::ServerFault)},
                            {"message", "server fault"}});
        });
    m_http->Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("pillarclimb-server\n", "text/plain");
    });
    for (const LogEndpointDef& def : LogEndpoints()) LogEndpoint(def.path, def.keys);
    m_http->Get("/Api/GeneralClientServer/getPlayerInfo",
                [this](const httplib::Request& req, httplib::Response& res) { GetPlayerInfo(req, res); });
    m_http->Get("/Api/GeneralClientServer/playerInfoReport",
                [this](const httplib::Request& req, httplib::Response& res) { PlayerInfoReport(req, res); });
    m_http->Get("/User/Login",
                [this](const httplib::Request& req, httplib::Response& res) { VerifyLogin(req, res); });
    m_http->Get("/Pay/order",
                [this](const httplib::Request& req, httplib::Response& res) { RequestOrder(req, res); });
    m_http->Post("/sdk/Pay/checkOrder/g/2", [this](const httplib::Request& req, httplib::Response& res) {
        CheckOrder(req, res, m_options.config.testServers.pay_key);
    });
    m_http->Post("/sdk/Pay/checkOrder/g/3", [this](const httplib::Request& req, httplib::Response& res) {
        CheckOrder(req, res, m_options.config.productionServers.pay_key);
    });
    if (m_options.testControl) {
        m_http->Post("/__test/control",
                     [this](const httplib::Request& req, httplib::Response& res) { Control(req, res); });
        m_http->Get("/__test/reports",
                    [this](const httplib::Request& req, httplib::Response& res) { ListReports(req, res); });
    }
}

void GameServer::LogEndpoint(const std::string& path, const std::vector<std::string>& keys) {
    m_http->Get(path, [this, name = path.substr(path.rfind('/') + 1), keys](const httplib::Request& req,
                                                                            httplib::Response& res) {
        int64_t time = 0;
        std::string data = SignedData(req, res, m_options.config.selected().key, &time);
        if (data.empty()) return;
        auto pairs = ParamText::Read(data, keys);
        if (!pairs) {
            Reject(res, ErrorCode::BadParameters, "the parameters are not those of this log", req);
            return;
        }
        ServerStore::Report r;
        r.endpoint = name;
        r.userId = ParamText::Value(*pairs, "userId");
        r.clientTime = time;
        r.receivedAt = now();
        r.data = std::move(data);
        r.fields = std::move(*pairs);
        m_store->AddReport(std::move(r));
        res.set_content(kOk, kJson);
    });
}

void GameServer::GetPlayerInfo(const httplib::Request& req, httplib::Response& res) {
    const std::string data = SignedData(req, res, m_options.config.selected().key);
    if (data.empty()) return;
    const auto pairs = ParamText::Read(data, {"userId"});
    if (!pairs || ParamText::Value(*pairs, "userId").empty()) {
        Reject(res, ErrorCode::BadParameters, "getPlayerInfo wants userId", req);
        return;
    }
    const std::string user = ParamText::Value(*pairs, "userId");
    const auto info = m_store->PlayerInfo(user);
    if (!info) {
        Reject(res, ErrorCode::NoRecord, "no record for this user", req);
        return;
    }
    Reply(res, Json{{"status", 1}, {"data", Json{{"user_id", user}, {"info", *info}}}});
}

void GameServer::PlayerInfoReport(const httplib::Request& req, httplib::Response& res) {
    const std::string data = SignedData(req, res, m_options.config.selected().key);
    if (data.empty()) return;
    const auto pairs = ParamText::Read(data, {"userId", "info"});
    if (!pairs || ParamText::Value(*pairs, "userId").empty() || ParamText::Value(*pairs, "info").empty()) {
        Reject(res, ErrorCode::BadParameters, "playerInfoReport wants userId and info", req);
        return;
    }
    m_store->PutPlayerInfo(ParamText::Value(*pairs, "userId"), ParamText::Value(*pairs, "info"), now());
    Reply(res, Ok());
}

void GameServer::VerifyLogin(const httplib::Request& req, httplib::Response& res) {
    const std::string data = SignedData(req, res, m_options.config.selected().key);
    if (data.empty()) return;
    const auto pairs = ParamText::Read(data, {"sid", "pf_id", "channel_id"});
    if (!pairs) {
        Reject(res, ErrorCode::BadParameters, "User/Login wants sid, pf_id and channel_id", req);
        return;
    }
    // The stand-in has no accounts of its own: any token that the device's SDK handed out passes.
    if (ParamText::Value(*pairs, "sid").empty()) {
        Reject(res, ErrorCode::BadLogin, "empty login token", req);
        return;
    }
    Reply(res, Json{{"status", 1},
                    {"data", Json{{"pf_id", ParamText::Value(*pairs, "pf_id")},
                                  {"channel_id", ParamText::Value(*pairs, "channel_id")}}}});
}

void GameServer::RequestOrder(const httplib::Request& req, httplib::Response& res) {
    const std::string data = SignedData(req, res, m_options.config.selected().key);
    if (data.empty()) return;
    const auto pairs =
        ParamText::Read(data, {"devOS", "pf_id", "channel_id", "account_id", "itemId", "money"});
    if (!pairs || ParamText::Value(*pairs, "account_id").empty() ||
        ParamText::Value(*pairs, "itemId").empty()) {
        Reject(res, ErrorCode::BadParameters,
               "Pay/order wants devOS, pf_id, channel_id, account_id, itemId, money", req);
        return;
    }
    ServerStore::Order o;
    o.createdAt = now();
    o.orderId = NewOrderId(o.createdAt);
    o.accountId = ParamText::Value(*pairs, "account_id");
    o.itemId = ParamText::Value(*pairs, "itemId");
    o.money = ParamText::Value(*pairs, "money");
    m_store->AddOrder(o);
    Reply(res,
          Json{{"status", 1}, {"data", Json{{"order_id", o.orderId}, {"time", o.createdAt}, {"url", ""}}}});
}

void GameServer::CheckOrder(const httplib::Request& req, httplib::Response& res, const std::string& payKey) {
    static const char* kFields[] = {"payChannelId", "accountName", "gameOrderId", "timestamp",
                                    "currency",     "goodsId",     "amount",      "sign"};
    const auto form = FormText::Decode(req.body);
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
    if (!AllDigits(time)) {
        Reject(res, ErrorCode::BadRequest, "the time stamp is not a number", req);
        return;
    }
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
    const auto order = m_store->FindOrder(field("gameOrderId"));
    if (field("payChannelId") != "101" || !order || order->accountId != field("accountName") ||
        order->itemId != field("goodsId") || order->money != field("amount")) {
        Reject(res, ErrorCode::BadOrder, "no such order for this account, goods and amount", req);
        return;
    }
    // Confirming again (a missed order sent at a later login) is answered as the first time.
    m_store->ConfirmOrder(order->orderId, now());
    Reply(res, Json{{"status", 1}, {"data", Json{{"gameOrderId", order->orderId}}}});
}

namespace {
bool FromLoopback(const httplib::Request& req) {
    return req.remote_addr == "127.0.0.1" || req.remote_addr == "::1";
}
} // namespace

void GameServer::ListReports(const httplib::Request& req, httplib::Response& res) {
    if (!FromLoopback(req)) {
        res.status = 403;
        return;
    }
    Json list = Json::array();
    for (const ServerStore::Report& r : m_store->Reports(req.get_param_value("endpoint")))
        list.push_back(Json{{"id", r.id},
                            {"endpoint", r.endpoint},
                            {"user_id", r.userId},
                            {"client_time", r.clientTime},
                            {"received_at", r.receivedAt},
                            {"params", Json::parse(r.params)}});
    Reply(res, list);
}

void GameServer::Control(const httplib::Request& req, httplib::Response& res) {
    if (!FromLoopback(req)) {
        res.status = 403;
        return;
    }
    try {
        if (req.has_param("fail_every")) SetFailEvery(std::stoi(req.get_param_value("fail_every")));
        if (req.has_param("delay_ms")) SetDelayMs(std::stoi(req.get_param_value("delay_ms")));
        if (req.has_param("down")) SetDown(req.get_param_value("down") == "1");
    } catch (const std::exception&) {
        res.status = 400;
        res.set_content("fail_every, delay_ms and down want numbers\n", "text/plain");
        return;
    }
    Reply(res, Ok());
}

} // namespace game::server
