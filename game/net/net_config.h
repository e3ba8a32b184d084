#pragma once
// The server configuration of both environments, read from pillarclimb.toml:
//
//     test = true                 # selects [servers.test]; false selects [servers.production]
//     port = 8787                 # what "{port}" in the URLs stands for
//     [servers.test]              # and [servers.production], each with every key below
//     url = "https://…/Api/"      # log API base
//     urlinfo = "https://…/Api/"  # player-data API base
//     url_Verify_Login = "https://…/User/Login"
//     url_order = "https://…/Pay/order"
//     url_Pay = "https://…/sdk/Pay/checkOrder/g/2"   # g/3 in production
//     key = "…"                   # 12 printable ASCII characters
//     pay_key = "…"               # 32 ASCII letters and digits
//
// Every URL is https://, except that a loopback host (127.0.0.1, localhost, [::1]: the development
// server) may be reached over plain http://. Other top-level tables (settings of other rooms) are
// left to their readers.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

/// A configuration file that cannot be used; the message names the file and the key.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One environment's servers and keys.
struct ServerSettings {
    std::string url;
    std::string urlinfo;
    std::string url_Verify_Login;
    std::string url_order;
    std::string url_Pay;
    std::string key;
    std::string pay_key;
};

class NetConfig {
public:
    bool test = true;
    int port = 0;
    ServerSettings testServers;
    ServerSettings productionServers;
    /// Where the settings came from (for messages).
    std::string source;

    /// The environment that `test` selects.
    const ServerSettings& selected() const { return test ? testServers : productionServers; }
    /// The selected game server is on this machine (a loopback host): a development set-up.
    bool ServerOnThisMachine() const;

    /// Reads and checks a file; throws ConfigError naming the file and key at fault.
    static NetConfig Load(const std::filesystem::path& file);
    /// Reads and checks TOML text; `source` names it in messages.
    static NetConfig Parse(std::string_view text, const std::string& source);

    /// The process's configuration file: the one set with SetFile (the --config option), else
    /// $XDG_CONFIG_HOME/pillarclimb/pillarclimb.toml (or ~/.config/…) when it exists, else the
    /// development file config/pillarclimb.toml of the source tree.
    static std::filesystem::path File();
    static void SetFile(std::filesystem::path file);
    /// The process's configuration, read from File() at the first call (and again after SetFile).
    static const NetConfig& Current();
};

} // namespace game
