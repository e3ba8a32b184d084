#pragma once
// Helpers of the end-to-end tests: frames paced in real time (transfers take real time, headless
// frames almost none), a free loopback port, configuration files, and the real server binary in a
// process of its own.

#include "engine/backend/headless/headless_app.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace e2etest {

/// Steps frames, sleeping a millisecond between them, until `done` holds or `wallSeconds` of real
/// time have passed; true if it held.
bool RunUntil(engine::HeadlessApp& app, const std::function<bool()>& done, double wallSeconds = 10);
/// Steps frames for this much real time.
void RunFor(engine::HeadlessApp& app, double wallSeconds);

/// A port that nothing listens on at the moment of the call.
int FreePort();

/// A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// The development configuration with the servers on `port`; `replace` pairs change its text
/// (for a wrong key). Returns the file written in `dir`.
std::filesystem::path WriteConfig(const std::filesystem::path& dir, int port,
                                  const std::vector<std::pair<std::string, std::string>>& replace = {},
                                  const std::string& name = "pillarclimb.toml");

/// pillarclimb-server in a process of its own, on loopback, with its test control.
class ServerProcess {
public:
    ServerProcess(std::filesystem::path db, std::filesystem::path config, int port);
    ~ServerProcess();
    /// Starts the binary and waits until it listens; throws when it does not.
    void Start(const std::vector<std::string>& extraArgs = {});
    /// SIGTERM and wait: the server commits what it has and exits.
    void Stop();
    /// SIGKILL and wait: the server ends at once, as in a crash.
    void Kill();
    bool running() const { return m_pid > 0; }
    int port() const { return m_port; }

    /// GET on the server; the body, or "" when it does not answer 200.
    std::string Get(const std::string& target) const;
    /// A form POST on the server; the body, or "" when it does not answer 200.
    std::string Post(const std::string& target,
                     const std::vector<std::pair<std::string, std::string>>& form) const;
    /// Every stored report of `endpoint` ("loginStepLog"), as JSON text of a list.
    std::string Reports(const std::string& endpoint) const;

private:
    void End(int signal);

    std::filesystem::path m_db, m_config;
    int m_port;
    pid_t m_pid = -1;
};

/// pillarclimb-server in a process of its own on a free port, running until the object goes, with
/// the development configuration pointing at it (config(), as a runner's --config), both in a
/// temporary folder. The game's configuration file is set back to the default at the end.
class DevServer {
public:
    DevServer();
    ~DevServer();
    const std::filesystem::path& dir() const { return m_dir.path(); }
    const std::filesystem::path& config() const { return m_config; }
    ServerProcess& process() { return *m_server; }
    int port() const { return m_server->port(); }

private:
    TempDir m_dir;
    std::filesystem::path m_config;
    std::unique_ptr<ServerProcess> m_server;
};

} // namespace e2etest
