/*
 * Answers signed game requests over HTTP, backed by a store. The constructor opens the store,
 * configures the HTTP layer and registers the handlers; Bind has to come before Run, and Start
 * does both. A request passes the pre-routing hook (body limit, then injected failures) before its
 * handler, which typically calls ReadRequest, makes its own checks, uses the store and replies
 * last. When ReadSigned, ReadRequest or Fixed fails, the rejection is already written and the
 * caller just returns. Handlers run on several connection threads at once, so the failure switches
 * are atomics.
 */
#include "server/game_server.h"

#include "server/body_limit.h"
#include "server/connection_pool.h"
#include "server/form_text.h"
#include "server/json_reply.h"
#include "server/signature.h"
#include "server/text_check.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <ctime>
#include <iostream>

namespace game::server {

namespace {

constexpr const char* kGameId = "10";
constexpr int kListenQueue = 512;

// The name a log endpoint's reports are stored under: the last part of its path.
std::string ReportName(const SignedEndpoint& endpoint) {
    return endpoint.path.substr(endpoint.path.rfind('/') + 1);
}

ServerStore::Names QueuedReports() {
    ServerStore::Names names;
    for (const SignedEndpoint& endpoint : EndpointTable::LogEndpoints())
        if (endpoint.queued) names.insert(ReportName(endpoint));
    return names;
}

// The refusal an endpoint gives when it says no: what a failure injected by the test control
// answers.
ErrorCode RefusalOf(const std::string& path) {
    if (path == EndpointTable::VerifyLogin().path) return ErrorCode::BadLogin;
    if (path == EndpointTable::RequestOrder().path || path.rfind("/sdk/Pay/checkOrder/", 0) == 0)
        return ErrorCode::BadOrder;
    if (path == EndpointTable::GetPlayerInfo().path) return ErrorCode::NoRecord;
    return ErrorCode::ServerFault;
}

} // namespace

// Members are initialised in the order the class declares them. m_options comes before m_store,
// m_http and the atomics, which must read the stored options because the argument has been moved
// from by then; reordering the members would break this.
GameServer::GameServer(ServerOptions options)
    : now([] { return static_cast<int64_t>(std::time(nullptr)); }), m_options(std::move(options)),
      m_store(std::make_unique<ServerStore>(m_options.db, QueuedReports())),
      m_http(std::make_unique<httplib::Server>()), m_failEvery(m_options.failEvery),
      m_delayMs(m_options.delayMs) {
    m_http->new_task_queue = [max = m_options.maxConnections] { return new ConnectionPool(max); };
    m_http->set_socket_options([this](socket_t socket) {
        // Setting a callback replaces the library's own, so its defaults are applied here by hand.
        httplib::default_socket_options(socket);
        if (m_binding) m_listenSocket = socket;
    });
    m_http->set_payload_max_length(m_options.maxBodyBytes);
    m_http->set_read_timeout(m_options.readTimeoutSeconds, 0);
    m_http->set_write_timeout(5, 0);
    m_http->set_keep_alive_timeout(m_options.keepAliveSeconds);
    // The library's default closes a connection after five requests; a busy client would then
    // open thousands of connections a second and run out of local ports.
    m_http->set_keep_alive_max_count(1000);
    m_http->set_tcp_nodelay(true);
    Routes();
    // The library tries mounted files before GET handlers, so an index.html in this folder takes
    // the place of the plain text that Routes registers for "/".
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
    // Set before the bind call, which creates the socket and runs the callback from the
    // constructor; only then is the socket kept for the second listen below.
    m_binding = true;
    if (m_options.port == 0) {
        m_port = m_http->bind_to_any_port(m_options.host);
    } else {
        m_port = m_http->bind_to_port(m_options.host, m_options.port) ? m_options.port : -1;
    }
    m_binding = false;
    if (m_port <= 0)
        throw std::runtime_error("pillarclimb-server: cannot listen on " + m_options.host + ":" +
                                 std::to_string(m_options.port));
    // The HTTP layer listens with a queue of five: a burst of new connections would see theirs
    // dropped and retried a second or more later. Listening again only lengthens the queue.
    if (m_listenSocket >= 0) ::listen(m_listenSocket, kListenQueue);
    return m_port;
}

void GameServer::Run() {
    m_http->listen_after_bind();
}

// Bind runs on the calling thread, so its exception reaches the caller and port() is valid on
// return. The wait for is_running matters too: the library's stop does nothing to a server not yet
// running, so an early Stop could join a thread that goes on serving.
void GameServer::Start() {
    Bind();
    m_thread = std::thread([this] { Run(); });
    while (!m_http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void GameServer::Stop() {
    // The stop makes Run return, which the join depends on. With no thread from Start, or on a
    // second call, joinable is false and the join is skipped.
    m_http->stop();
    if (m_thread.joinable()) m_thread.join();
}

// Returns true when it has written the reply itself, so that no handler runs. Paths under /__test/
// pass first: they are neither counted nor delayed, and stay reachable while m_down is set.
bool GameServer::Inject(const httplib::Request& req, httplib::Response& res) {
    if (req.path.rfind("/__test/", 0) == 0) return false;
    const uint64_t n = ++m_requests;
    if (const int delay = m_delayMs.load(); delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    const int every = m_failEvery.load();
    // Taken before the other tests, so requests that get a 503 anyway spend the plan too: with two
    // refusals planned, two requests during m_down use them up unseen.
    const std::optional<FaultPlan::Kind> planned = m_faults.Take(req.path);
    // With every = 3, requests 3, 6 and 9 fail. The test for every > 0 also keeps the modulo from
    // dividing by zero.
    if (m_down.load() || (every > 0 && n % static_cast<uint64_t>(every) == 0) ||
        planned == FaultPlan::Kind::Unavailable) {
        res.status = 503;
        res.set_content("injected failure", "text/plain");
        return true;
    }
    if (planned == FaultPlan::Kind::Refusal) {
        Reject(res, RefusalOf(req.path), "injected refusal", req);
        return true;
    }
    if (planned == FaultPlan::Kind::Fault) {
        Reject(res, ErrorCode::ServerFault, "injected server fault", req);
        return true;
    }
    return false;
}

bool GameServer::Fixed(const std::string& name, const std::string& value, const char* fixed,
                       const httplib::Request& req, httplib::Response& res) {
    // A mismatch is answered here, so callers chain these calls with || and stop at the first
    // false: one request gets one reply.
    if (value == fixed) return true;
    Reject(res, ErrorCode::BadParameters, name + " must be " + fixed + ", not \"" + value + "\"", req);
    return false;
}

void GameServer::Note(const httplib::Request& req, const std::string& message) const {
    if (m_options.verbose) std::cerr << "pillarclimb-server: " << req.path << ": " << message << "\n";
}

void GameServer::Reject(httplib::Response& res, ErrorCode code, const std::string& message,
                        const httplib::Request& req) {
    Note(req, message);
    Reply(res, Json{{"status", 0}, {"errorcode", static_cast<int>(code)}, {"message", message}});
}

// The checks run from the outside in: query form, game, time format, signature, clock, then
// content. Clock and content are judged only once the signature holds, so a StaleTime or
// BadParameters from here tells that the signature matched.
std::optional<GameServer::Signed> GameServer::ReadSigned(const httplib::Request& req, httplib::Response& res,
                                                         const std::string& key) {
    const auto query = FormText::Query(req.target);
    if (!query) {
        Reject(res, ErrorCode::BadRequest, "the query is not URL-encoded text", req);
        return std::nullopt;
    }
    // A repeated name is refused because Value would take the first and silently ignore the other.
    for (const char* name : {"g", "time", "data", "sign"})
        if (FormText::Count(*query, name) != 1) {
            Reject(res, ErrorCode::BadRequest, std::string("the query needs exactly one \"") + name + "\"",
                   req);
            return std::nullopt;
        }
    if (FormText::Value(*query, "g") != kGameId) {
        Reject(res, ErrorCode::WrongGame, "unknown game", req);
        return std::nullopt;
    }
    Signed text{FormText::Value(*query, "data"), 0, FormText::Value(*query, "sign")};
    const std::string time = FormText::Value(*query, "time");
    // Has to precede std::stoll below, which throws on text that does not start with a number.
    if (!TextCheck::Digits(time)) {
        Reject(res, ErrorCode::BadRequest, "the time stamp is not a number", req);
        return std::nullopt;
    }
    if (!Signature::Check(text.data, time, key, text.sign)) {
        Reject(res, ErrorCode::BadSignature, "bad signature", req);
        return std::nullopt;
    }
    text.time = std::stoll(time);
    // Positive when the client's clock is ahead. With the default of 300 and now() at 1000, times
    // from 700 to 1300 pass, while 699 and 1301 are stale.
    const int64_t skew = text.time - now();
    if (skew > m_options.maxClockSkewSeconds || skew < -m_options.maxClockSkewSeconds) {
        Reject(res, ErrorCode::StaleTime, "stale time stamp", req);
        return std::nullopt;
    }
    if (text.data.empty()) {
        Reject(res, ErrorCode::BadParameters, "no parameters", req);
        return std::nullopt;
    }
    // Whatever is stored must be answerable later as JSON text.
    if (!TextCheck::Utf8(text.data)) {
        Reject(res, ErrorCode::BadParameters, "the parameters are not UTF-8 text", req);
        return std::nullopt;
    }
    return text;
}

namespace {

// A key of another endpoint inside a value: a text signed for another endpoint, or one with keys
// added. Both are refused, so that a signed text counts only where it was meant to.
bool HoldsAnotherKey(const ParamText::Pairs& pairs) {
    for (const auto& [key, value] : pairs)
        if (ParamText::HoldsKey(value, EndpointTable::AllKeys())) return true;
    return false;
}

} // namespace

// Adds two things to ReadSigned: the game key of the selected environment, and the reading of the
// signed text as the keys of this one endpoint.
std::optional<GameServer::SignedParams>
GameServer::ReadRequest(const httplib::Request& req, httplib::Response& res, const SignedEndpoint& endpoint) {
    std::optional<Signed> text = ReadSigned(req, res, m_options.config.selected().key);
    if (!text) return std::nullopt;
    std::optional<ParamText::Pairs> pairs = ParamText::Read(text->data, endpoint.keys);
    if (!pairs || HoldsAnotherKey(*pairs)) {
        std::string keys;
        for (const std::string& k : endpoint.keys) keys += (keys.empty() ? "" : ", ") + k;
        Reject(res, ErrorCode::BadParameters,
               "the parameters are not those of this endpoint (" + keys + ", each once)", req);
        return std::nullopt;
    }
    return SignedParams{std::move(*text), std::move(*pairs)};
}

// Bundles the signature, the client's time and the path with the answer to give, for the store
// calls that can report a Repeat. The time is the one that was signed, not now().
ServerStore::SignedRequest GameServer::Identity(const Signed& text, const httplib::Request& req,
                                                std::string answer) const {
    return {text.sign, text.time, req.path, std::move(answer)};
}

void GameServer::Routes() {
    m_http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // m_bodyRoutes is filled further down, but this runs per request, after the constructor is
        // done. Nothing changes the set after that, so connection threads read it without a lock.
        const bool readsItself = req.method == "POST" && m_bodyRoutes.contains(req.path);
        // Zero means go on; another value is the HTTP status to refuse with. This comes before
        // Inject, so a refused request neither counts towards m_failEvery nor spends a plan.
        if (const int status = BodyLimit::Refusal(req, m_options.maxBodyBytes, readsItself)) {
            Note(req, "refused before reading the body (HTTP " + std::to_string(status) + ")");
            res.status = status;
            // The body may still be unread on the connection; kept open, its bytes could be taken
            // for the next request.
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        return Inject(req, res) ? httplib::Server::HandlerResponse::Handled
                                : httplib::Server::HandlerResponse::Unhandled;
    });
    // Turns an exception from a handler into the usual status-0 reply under HTTP 200. The
    // exception's text goes to standard error, while the client gets only a general message.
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
    for (const SignedEndpoint& endpoint : EndpointTable::LogEndpoints()) LogEndpoint(endpoint);
    m_http->Get(EndpointTable::GetPlayerInfo().path,
                [this](const httplib::Request& req, httplib::Response& res) { GetPlayerInfo(req, res); });
    m_http->Get(EndpointTable::PlayerInfoReport().path,
                [this](const httplib::Request& req, httplib::Response& res) { PlayerInfoReport(req, res); });
    m_http->Get(EndpointTable::VerifyLogin().path,
                [this](const httplib::Request& req, httplib::Response& res) { VerifyLogin(req, res); });
    m_http->Get(EndpointTable::RequestOrder().path,
                [this](const httplib::Request& req, httplib::Response& res) { RequestOrder(req, res); });
    // These point into m_options, which is declared before m_http and so outlives the handlers
    // that hold the pointers.
    const std::pair<const char*, const std::string*> checks[] = {
        {"/sdk/Pay/checkOrder/g/2", &m_options.config.testServers.pay_key},
        {"/sdk/Pay/checkOrder/g/3", &m_options.config.productionServers.pay_key},
    };
    for (const auto& [path, payKey] : checks) {
        m_bodyRoutes.insert(path);
        m_http->Post(path, [this, key = payKey](const httplib::Request& req, httplib::Response& res,
                                                const httplib::ContentReader& body) {
            CheckOrder(req, res, body, *key);
        });
    }
    if (m_options.testControl) {
        m_http->Post("/__test/control",
                     [this](const httplib::Request& req, httplib::Response& res) { Control(req, res); });
        m_http->Post("/__test/payment", [this](const httplib::Request& req, httplib::Response& res) {
            PaymentNotice(req, res);
        });
        m_http->Get("/__test/reports",
                    [this](const httplib::Request& req, httplib::Response& res) { ListReports(req, res); });
        m_http->Get("/__test/orders",
                    [this](const httplib::Request& req, httplib::Response& res) { ListOrders(req, res); });
    }
}

void GameServer::LogEndpoint(const SignedEndpoint& endpoint) {
    // The endpoint is captured by reference, so the entries of LogEndpoints() must stay in place
    // as long as the server lives; the name is a copy of its own.
    m_http->Get(endpoint.path, [this, &endpoint, name = ReportName(endpoint)](const httplib::Request& req,
                                                                              httplib::Response& res) {
        auto request = ReadRequest(req, res, endpoint);
        if (!request) return;
        ServerStore::Report r;
        r.endpoint = name;
        r.userId = request->Value("userId");
        r.clientTime = request->text.time;
        r.receivedAt = now();
        r.data = request->text.data;
        r.request = Identity(request->text, req, kOk);
        // Moved last: Value above reads these pairs, so the move has to follow the lookups.
        r.fields = std::move(request->pairs);
        // New or repeated, the report gets the same reply. It is set only after the store call has
        // returned; an exception skips it and goes to the handler set in Routes.
        if (m_store->AddReport(std::move(r)) == ServerStore::Outcome::Repeat)
            Note(req, "a repeat of a stored report: answered, not stored again");
        res.set_content(kOk, kJson);
    });
}

void GameServer::GetPlayerInfo(const httplib::Request& req, httplib::Response& res) {
    const auto request = ReadRequest(req, res, EndpointTable::GetPlayerInfo());
    if (!request) return;
    const std::string user = request->Value("userId");
    if (user.empty()) {
        Reject(res, ErrorCode::BadParameters, "getPlayerInfo wants a userId", req);
        return;
    }
    const auto info = m_store->PlayerInfo(user);
    if (!info) {
        Reject(res, ErrorCode::NoRecord, "no record for this user", req);
        return;
    }
    Reply(res, Json{{"status", 1}, {"data", Json{{"user_id", user}, {"info", *info}}}});
}

void GameServer::PlayerInfoReport(const httplib::Request& req, httplib::Response& res) {
    const auto request = ReadRequest(req, res, EndpointTable::PlayerInfoReport());
    if (!request) return;
    if (request->Value("userId").empty() || request->Value("info").empty()) {
        Reject(res, ErrorCode::BadParameters, "playerInfoReport wants a userId and an info", req);
        return;
    }
    // kOk goes along as the answer to record, the same text that is sent below.
    if (m_store->PutPlayerInfo(Identity(request->text, req, kOk), request->Value("userId"),
                               request->Value("info"), now()) == ServerStore::Outcome::Repeat)
        Note(req, "a repeat of a stored record: answered, not stored again");
    res.set_content(kOk, kJson);
}

// Uses no store: the reply is built from the request alone, so a repeat needs no special handling.
void GameServer::VerifyLogin(const httplib::Request& req, httplib::Response& res) {
    const auto request = ReadRequest(req, res, EndpointTable::VerifyLogin());
    if (!request) return;
    // The stand-in has no accounts of its own: any token that the device's SDK handed out passes.
    if (request->Value("sid").empty()) {
        Reject(res, ErrorCode::BadLogin, "empty login token", req);
        return;
    }
    if (!Fixed("pf_id", request->Value("pf_id"), "2", req, res) ||
        !Fixed("channel_id", request->Value("channel_id"), "5", req, res))
        return;
    Reply(res, Json{{"status", 1},
                    {"data", Json{{"pf_id", request->Value("pf_id")},
                                  {"channel_id", request->Value("channel_id")}}}});
}

} // namespace game::server
