/*
 * Runs a GameServer inside the test process and talks to it over loopback, through an HTTP client
 * or, for requests a client would not send, through raw sockets. SignedQuery and OrderCheck build
 * signed requests, and Code reduces a JSON reply to one number. The database directory is made at
 * a test's first start, outlives restarts within the test and goes in TearDown. The server reads
 * its time from m_now, so its clock moves only when a test moves it.
 */
#include "server_fixture.h"

#include "server/signature.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <chrono>

namespace servertest {

const std::string kLoginStep =
    "version=0.1.0&devOs=1&abTest=abtest&userId=u1&uuid=test&devVer=Debian 12&device=test&"
    "mobile=13800000000&deviceTime=1700000000&batch=1&step=1&outTime=0";

httplib::Params OrderCheck::Form() const {
    // The signed text has the names in alphabetical order and each value in quotes, as in
    // accountName="u1"&amount="0.99". The time is not in it but goes to Sign separately.
    const std::string text = "accountName=\"" + account + "\"&amount=\"" + amount + "\"&currency=\"" +
                             currency + "\"&gameOrderId=\"" + orderId + "\"&goodsId=\"" + goods +
                             "\"&payChannelId=\"" + payChannelId + "\"";
    return {{"payChannelId", payChannelId},
            {"accountName", account},
            {"gameOrderId", orderId},
            {"timestamp", time},
            {"currency", currency},
            {"goodsId", goods},
            {"amount", amount},
            {"sign", game::server::Signature::Sign(text, time, payKey)}};
}

std::string Encode(const std::string& text) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    // The bytes must be unsigned: a negative char would be undefined for isalnum and would index
    // before the start of kHex.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '*' || c == '(' ||
            c == ')') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first, in lower case: "=" is 0x3D and becomes %3d.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string SignedQuery(const std::string& data, int64_t time, const std::string& key) {
    const std::string t = std::to_string(time);
    // The signature covers the plain text, not its encoded form.
    return "?g=10&time=" + t + "&data=" + Encode(data) +
           "&sign=" + game::server::Signature::Sign(data, t, key);
}

int Code(const std::string& reply) {
    const nlohmann::json j = nlohmann::json::parse(reply);
    // A reply without a status counts as a failure, and a failure without an errorcode throws, so
    // neither can pass for a success.
    return j.value("status", -1) == 1 ? 0 : j.at("errorcode").get<int>();
}

game::NetConfig DevelopmentConfig() {
    return game::NetConfig::Load(std::filesystem::path(PILLAR_SOURCE_DIR) / "config/pillarclimb.toml");
}

void ServerTest::StartServer(game::server::ServerOptions options) {
    m_client.reset();
    // The old server must be gone before a new one opens the same database.
    m_server.reset();
    if (m_dir.empty()) {
        m_dir = std::filesystem::temp_directory_path() /
                ("pc-server-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left. It runs only at the first
        // start, so a restart keeps the data.
        std::filesystem::remove_all(m_dir);
    }
    // These three replace whatever the caller put in the options.
    options.db = m_dir / "server.db";
    options.config = DevelopmentConfig();
    options.testControl = true;
    m_server = std::make_unique<game::server::GameServer>(options);
    // Set before Start, so that no request is handled by the real clock.
    m_server->now = [this] { return m_now; };
    m_server->Start();
    m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->port());
    m_client->set_url_encode(false); // send the targets exactly as the game writes them
}

void ServerTest::TearDown() {
    m_client.reset();
    m_server.reset();
    // Last, once the server no longer uses the database in it.
    std::filesystem::remove_all(m_dir);
}

std::string ServerTest::Get(const std::string& target) {
    auto res = m_client->Get(target.c_str());
    if (!res) return "(no answer)";
    if (res->status != 200) return "HTTP " + std::to_string(res->status);
    return res->body;
}

std::string ServerTest::Post(const std::string& path, const httplib::Params& form) {
    auto res = m_client->Post(path.c_str(), form);
    if (!res) return "(no answer)";
    if (res->status != 200) return "HTTP " + std::to_string(res->status);
    return res->body;
}

} // namespace servertest

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace servertest {

namespace {

int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
    return fd;
}

// Reads until the peer closes or `waitMs` pass without anything arriving.
std::string ReadAll(int fd, int waitMs) {
    std::string out;
    char buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The wait begins anew after each arrival, so waitMs limits a silence and not the whole
        // read.
        if (::poll(&p, 1, waitMs) <= 0) break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

} // namespace

std::string Exchange(int port, const std::string& bytes, int waitSeconds) {
    const int fd = Connect(port);
    for (size_t sent = 0; sent < bytes.size();) {
        // send may take only a part, hence the loop. MSG_NOSIGNAL turns a write to a closed
        // connection into an error; otherwise SIGPIPE would end the test process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break; // the server stopped reading: what it answered is still there to read
        sent += static_cast<size_t>(n);
    }
    std::string answer = ReadAll(fd, waitSeconds * 1000);
    ::close(fd);
    return answer;
}

IdleConnection::IdleConnection(int port) : m_fd(Connect(port)) {}

IdleConnection::~IdleConnection() {
    ::close(m_fd);
}

void IdleConnection::Send(const std::string& bytes) {
    ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

bool IdleConnection::ClosedByServer(double waitSeconds) {
    // What the server says before it closes (a 400 for a request cut short) is read and dropped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    char buffer[512];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{m_fd, POLLIN, 0};
        // Short waits of 50 ms let the loop look at the deadline again while nothing arrives.
        if (::poll(&p, 1, 50) <= 0) continue;
        // 0 is an orderly close and a negative result a reset connection; received bytes are
        // dropped and the wait goes on.
        if (::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) return true;
    }
    return false;
}

} // namespace servertest
