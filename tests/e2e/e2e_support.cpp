/*
 * Runs end-to-end tests against a real server process on a loopback port. A DevServer picks a
 * port, writes a configuration for it into a temporary directory and starts the server there; its
 * destructor stops it again. The tests step the headless app against the wall clock meanwhile, and
 * query the server over HTTP, where an empty string stands for any failure.
 */
#include "tests/e2e/e2e_support.h"

#include "game/net/net_config.h"

#include <httplib.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2etest {

// The condition is checked after a step, so at least one step runs even if it already holds. With
// a wait of zero or less nothing is stepped and the result is false.
bool RunUntil(engine::HeadlessApp& app, const std::function<bool()>& done, double wallSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        app.Step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void RunFor(engine::HeadlessApp& app, double wallSeconds) {
    RunUntil(
        app, [] { return false; }, wallSeconds);
}

// Binding to port 0 lets the system choose a port, which getsockname then reads back. The socket
// is closed before returning so that the server can bind the number itself.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("no free loopback port");
    }
    ::close(fd);
    return ntohs(addr.sin_port);
}

TempDir::TempDir() {
    // mkdtemp overwrites the X's in place, so the string has to be writable and afterwards holds
    // the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "pc-e2e-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

// Each replacement changes only the first match and runs in order, after the port. Text that is
// not found throws, so a reworded development configuration cannot silently leave a test on
// default settings.
std::filesystem::path WriteConfig(const std::filesystem::path& dir, int port,
                                  const std::vector<std::pair<std::string, std::string>>& replace,
                                  const std::string& name) {
    std::ifstream in(std::filesystem::path(PILLAR_SOURCE_DIR) / "config" / "pillarclimb.toml");
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    auto substitute = [&](const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        if (at == std::string::npos) throw std::runtime_error("the development configuration lacks " + from);
        text.replace(at, from.size(), to);
    };
    substitute("port = 8787", "port = " + std::to_string(port));
    for (const auto& [from, to] : replace) substitute(from, to);
    const std::filesystem::path file = dir / name;
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a server opens the file.
    std::ofstream(file) << text;
    return file;
}

ServerProcess::ServerProcess(std::filesystem::path db, std::filesystem::path config, int port)
    : m_db(std::move(db)), m_config(std::move(config)), m_port(port) {}

ServerProcess::~ServerProcess() {
    Stop();
}

void ServerProcess::Start(const std::vector<std::string>& extraArgs) {
    std::vector<std::string> args{PILLARCLIMB_SERVER, "--db",   m_db.string(),          "--config",
                                  m_config.string(),  "--port", std::to_string(m_port), "--test-control"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // These pointers lead into the strings of args, which must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        m_pid = -1;
        throw std::runtime_error(std::string("cannot start ") + argv[0]);
    }
    // Polls until the root page answers, pausing 10 ms up to 500 times, so about 5 seconds plus
    // the time of the requests. A server that exits early is reaped here, and its pid is forgotten
    // so that Stop cannot signal a stranger.
    for (int i = 0; i < 500; ++i) {
        if (Get("/") == "pillarclimb-server\n") return;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            throw std::runtime_error("pillarclimb-server exited at start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Stop();
    throw std::runtime_error("pillarclimb-server does not answer on port " + std::to_string(m_port));
}

void ServerProcess::Stop() {
    End(SIGTERM);
}

void ServerProcess::Kill() {
    End(SIGKILL);
}

// The guard matters beyond repeated calls: kill with pid -1 would signal every process it may
// reach. Waiting for the exit means the port and database are released when this returns.
void ServerProcess::End(int signal) {
    if (m_pid <= 0) return;
    ::kill(m_pid, signal);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

std::string ServerProcess::Get(const std::string& target) const {
    httplib::Client client("127.0.0.1", m_port);
    client.set_connection_timeout(1, 0);
    // The target is sent as given, so callers must percent-encode it themselves.
    client.set_url_encode(false);
    auto res = client.Get(target.c_str());
    return res && res->status == 200 ? res->body : std::string();
}

std::string ServerProcess::Post(const std::string& target,
                                const std::vector<std::pair<std::string, std::string>>& form) const {
    httplib::Client client("127.0.0.1", m_port);
    client.set_connection_timeout(1, 0);
    httplib::Params params;
    for (const auto& [k, v] : form) params.emplace(k, v);
    auto res = client.Post(target.c_str(), params);
    return res && res->status == 200 ? res->body : std::string();
}

std::string ServerProcess::Reports(const std::string& endpoint) const {
    return Get("/__test/reports?endpoint=" + endpoint);
}

DevServer::DevServer() {
    const int port = FreePort();
    m_config = WriteConfig(m_dir.path(), port);
    m_server = std::make_unique<ServerProcess>(m_dir.path() / "server.db", m_config, port);
    m_server->Start();
}

DevServer::~DevServer() {
    // Resetting here ends the server before the members are destroyed, while its directory still
    // exists.
    m_server.reset();
    game::NetConfig::SetFile({});
}

} // namespace e2etest
