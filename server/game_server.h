#pragma once
// pillarclimb-server: a development game server that speaks the game's API on loopback
// (docs/server.md).
//
//   GET  /Api/GeneralClientServer/<log>     the log API (every report stored with its parameters)
//   GET  /Api/pelvaroClientServer/<log>
//   GET  /Api/GeneralClientServer/getPlayerInfo, …/playerInfoReport   the player records
//   GET  /User/Login                        stand-in for the SDK account server
//   GET  /Pay/order                         stand-in for the SDK order server
//   POST /sdk/Pay/checkOrder/g/2, …/g/3     stand-in for the payment check (test, production key)
//   /__test/…                               loopback-only test controls (--test-control)
//
// Every game request carries ?g=10&time=T&data=D&sign=S; the server checks S against its key and
// rejects a time stamp more than five minutes off. Replies are JSON objects whose first key is
// "status" (1 success, 0 failure with an "errorcode"). A success is sent only once what the request
// changes is committed; a repeat of a request already stored is answered as the first one was.

#include "game/net/net_config.h"
#include "server/endpoint_table.h"
#include "server/fault_plan.h"
#include "server/param_text.h"
#include "server/server_store.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace httplib {
class Server;
class ContentReader;
struct Request;
struct Response;
} // namespace httplib

namespace game::server {

/// The error codes of status-0 replies.
enum class ErrorCode : int {
    BadRequest = 1001,    ///< g, time, data or sign missing or repeated
    WrongGame = 1002,     ///< g is not this game's ID
    BadSignature = 1003,  ///< sign does not match the data, the time and the key
    StaleTime = 1004,     ///< the time stamp is more than the allowed skew off
    BadParameters = 1005, ///< the parameter text is not that of the endpoint, or not UTF-8 text
    NoRecord = 1006,      ///< no player record for this user
    BadLogin = 1007,      ///< the login token is rejected
    BadOrder = 1008,      ///< unknown order, or one that does not match the check
    Unpaid = 1009,        ///< the order has not been paid (under --require-payment)
    ServerFault = 1099,   ///< the server could not store or read
};

struct ServerOptions {
    /// Address to listen on; loopback unless told otherwise.
    std::string host = "127.0.0.1";
    /// 0: any free port (see port() after Bind).
    int port = 0;
    std::filesystem::path db = "pillarclimb-server.db";
    /// Keys: the selected environment's game key; the test pay key for g/2, the production one for g/3.
    NetConfig config;
    /// Answer every n-th request with HTTP 503 (0: never).
    int failEvery = 0;
    /// Wait this long before answering each request.
    int delayMs = 0;
    /// Serve the test endpoints to loopback peers only: POST /__test/control (fail_every, delay_ms,
    /// down; fail_path with fail_next and fail_with), POST /__test/payment (order_id: the payment
    /// provider's notice that an order is paid), GET /__test/reports[?endpoint=…] and
    /// GET /__test/orders.
    bool testControl = false;
    /// Confirm only orders that the payment provider has reported paid (POST /__test/payment).
    bool requirePayment = false;
    /// Largest allowed difference between a request's time stamp and the server's clock.
    int64_t maxClockSkewSeconds = 300;
    /// Largest request body (the order-check form), however it is sent; URLs longer than 8 KiB are
    /// refused by the HTTP layer itself.
    size_t maxBodyBytes = 64 * 1024;
    /// Connections served at once, each on a thread of its own; more wait for a free one.
    size_t maxConnections = 512;
    /// A connection is closed when its request stops arriving for this long, or when it sits idle
    /// this long between requests.
    int readTimeoutSeconds = 5;
    int keepAliveSeconds = 5;
    /// Extra lines about rejected and repeated requests on standard error.
    bool verbose = false;
    /// When set, the files of this folder (the browser build) are served at /, so that the page
    /// and the game's requests share one origin.
    std::filesystem::path webRoot;
};

class GameServer {
public:
    /// Opens the database; throws StoreError.
    explicit GameServer(ServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    /// Binds the listening socket; returns the port. Throws std::runtime_error when it cannot.
    int Bind();
    /// Serves until Stop(); Bind() first.
    void Run();
    /// Bind() and Run() on a thread of its own (tests and benchmarks).
    void Start();
    void Stop();
    int port() const { return m_port; }
    ServerStore& store() { return *m_store; }

    void SetFailEvery(int n) { m_failEvery = n; }
    void SetDelayMs(int ms) { m_delayMs = ms; }
    /// While down, every request is answered with HTTP 503.
    void SetDown(bool down) { m_down = down; }
    /// The next `count` requests to `path` fail as `kind`.
    void FailNext(const std::string& path, int count, FaultPlan::Kind kind) {
        m_faults.FailNext(path, count, kind);
    }

    /// The server's clock, in Unix seconds (tests may set it).
    std::function<int64_t()> now;

private:
    /// A request's signed parameter text, with what identifies the request.
    struct Signed {
        std::string data;
        int64_t time = 0;
        std::string sign;
    };

    void Routes();
    bool Inject(const httplib::Request& req, httplib::Response& res);
    /// The signed parameter text of a request, or nothing after a rejection.
    std::optional<Signed> ReadSigned(const httplib::Request& req, httplib::Response& res,
                                     const std::string& key);
    struct SignedParams {
        Signed text;
        ParamText::Pairs pairs;
        std::string Value(std::string_view key) const { return ParamText::Value(pairs, key); }
    };
    /// A request of `endpoint` signed with the game key, with its parameters; or nothing after a
    /// rejection.
    std::optional<SignedParams> ReadRequest(const httplib::Request& req, httplib::Response& res,
                                            const SignedEndpoint& endpoint);
    ServerStore::SignedRequest Identity(const Signed& text, const httplib::Request& req,
                                        std::string answer) const;
    void LogEndpoint(const SignedEndpoint& endpoint);
    void GetPlayerInfo(const httplib::Request& req, httplib::Response& res);
    void PlayerInfoReport(const httplib::Request& req, httplib::Response& res);
    void VerifyLogin(const httplib::Request& req, httplib::Response& res);
    void RequestOrder(const httplib::Request& req, httplib::Response& res);
    void CheckOrder(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& body,
                    const std::string& payKey);
    void Control(const httplib::Request& req, httplib::Response& res);
    void PaymentNotice(const httplib::Request& req, httplib::Response& res);
    void ListReports(const httplib::Request& req, httplib::Response& res);
    void ListOrders(const httplib::Request& req, httplib::Response& res);
    /// Refuses (1005, naming it) a parameter that is not its fixed value; true when it is.
    bool Fixed(const std::string& name, const std::string& value, const char* fixed,
               const httplib::Request& req, httplib::Response& res);
    void Reject(httplib::Response& res, ErrorCode code, const std::string& message,
                const httplib::Request& req);
    void Note(const httplib::Request& req, const std::string& message) const;

    ServerOptions m_options;
    std::unique_ptr<ServerStore> m_store;
    std::unique_ptr<httplib::Server> m_http;
    /// POST routes that read their own bodies (and so may take chunked ones).
    std::set<std::string> m_bodyRoutes;
    std::thread m_thread;
    int m_port = 0;
    bool m_binding = false;
    int m_listenSocket = -1;
    std::atomic<int> m_failEvery{0};
    std::atomic<int> m_delayMs{0};
    std::atomic<bool> m_down{false};
    std::atomic<uint64_t> m_requests{0};
    FaultPlan m_faults;
};

} // namespace game::server
