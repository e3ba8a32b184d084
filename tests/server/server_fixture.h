#pragma once
// A pillarclimb-server on loopback with its own database and a clock the test sets, and the
// requests the game would send it.

#include "server/game_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace servertest {

constexpr const char* kKey = "pc-dev!Test1";
constexpr const char* kProductionKey = "pc-dev#Prod2";
constexpr const char* kTestPayKey = "PcDevTestPayKey0123456789abcdefg";
constexpr const char* kProductionPayKey = "PcDevProdPayKey9876543210zyxwvut";
constexpr int64_t kNow = 1'700'000'000;
constexpr const char* kLoginStepPath = "/Api/GeneralClientServer/loginStepLog";

/// A login step of user u1, as the game writes it.
extern const std::string kLoginStep;

/// The game's URL encoding of a parameter text.
std::string Encode(const std::string& text);
/// "?g=10&time=…&data=…&sign=…" for `data`, signed with `key` at `time`.
std::string SignedQuery(const std::string& data, int64_t time = kNow, const std::string& key = kKey);
/// The error code of a status-0 reply; 0 for a success.
int Code(const std::string& reply);
/// The development configuration of the repository.
game::NetConfig DevelopmentConfig();

/// The payment check's form as the game sends it, signed with the test pay key.
struct OrderCheck {
    std::string account = "u1", amount = "0.99", currency = "USD", orderId, goods = "gold_1";
    std::string payChannelId = "101";
    std::string time = std::to_string(kNow);
    std::string payKey = kTestPayKey;

    httplib::Params Form() const;
};

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override { StartServer({}); }
    void TearDown() override;

    /// (Re)starts the server with these options (database, configuration and test control are set).
    void StartServer(game::server::ServerOptions options);

    /// GET; the body, "HTTP <status>" for another status than 200, or "(no answer)".
    std::string Get(const std::string& target);
    std::string Post(const std::string& path, const httplib::Params& form);

    int64_t m_now = kNow;
    std::filesystem::path m_dir;
    std::unique_ptr<game::server::GameServer> m_server;
    std::unique_ptr<httplib::Client> m_client;
};

} // namespace servertest

namespace servertest {

/// Sends `bytes` on a fresh loopback connection to `port` and returns everything the server
/// answers until it closes (ask it to, with "Connection: close") or `waitSeconds` pass.
std::string Exchange(int port, const std::string& bytes, int waitSeconds = 5);
/// A connection to `port` that sends nothing; closed with the object.
class IdleConnection {
public:
    explicit IdleConnection(int port);
    ~IdleConnection();
    IdleConnection(const IdleConnection&) = delete;
    IdleConnection& operator=(const IdleConnection&) = delete;
    void Send(const std::string& bytes);
    /// Whether the server has closed it (waits up to `waitSeconds` for that).
    bool ClosedByServer(double waitSeconds);

private:
    int m_fd = -1;
};

} // namespace servertest
