/*
 * Reads the server settings from a TOML file and checks them before they are used; a mistake
 * throws ConfigError with the place and the reason. Current loads on first need through File, Load
 * and Parse and keeps the result for the process until SetFile names another file. Parse calls
 * ReadServers for the test and the production table, which fills a ServerSettings key by key, then
 * runs CheckUrl on its URLs and checks the form of its two keys.
 */
#include "game/net/net_config.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace game {

namespace {

std::filesystem::path g_file;
std::unique_ptr<NetConfig> g_current;

const char* kServerKeys[] = {"url", "urlinfo", "url_Verify_Login", "url_order", "url_Pay", "key", "pay_key"};

// Any other name falls to pay_key, so a key added to kServerKeys needs its own line here or it
// would overwrite pay_key.
std::string& Field(ServerSettings& s, std::string_view key) {
    if (key == "url") return s.url;
    if (key == "urlinfo") return s.urlinfo;
    if (key == "url_Verify_Login") return s.url_Verify_Login;
    if (key == "url_order") return s.url_order;
    if (key == "url_Pay") return s.url_Pay;
    if (key == "key") return s.key;
    return s.pay_key;
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// 127.x.x.x, localhost or [::1]: this machine.
bool IsLoopbackHost(std::string_view host) {
    std::string lower(host);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "localhost" || lower == "[::1]") return true;
    int parts = 0;
    for (size_t at = 0; at <= lower.size(); ++parts) {
        const size_t dot = std::min(lower.find('.', at), lower.size());
        const std::string_view part = std::string_view(lower).substr(at, dot - at);
        if (part.empty() || part.size() > 3 ||
            part.find_first_not_of("0123456789") != std::string_view::npos ||
            std::stoi(std::string(part)) > 255 || (parts == 0 && part != "127"))
            return false;
        at = dot + 1;
    }
    return parts == 4;
}

// The part between "scheme://" and the path of an http or https URL; empty for any other.
std::string Authority(const std::string& url) {
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    const size_t hostStart = url.find("://") + 3;
    return web ? url.substr(hostStart, url.find_first_of("/?#", hostStart) - hostStart) : "";
}

std::string HostOf(const std::string& authority) {
    return authority.front() == '[' ? authority.substr(0, authority.find(']') + 1)
                                    : authority.substr(0, authority.find(':'));
}

void CheckUrl(const std::string& where, const std::string& url, std::string_view pathEnd) {
    const bool http = url.rfind("http://", 0) == 0;
    const std::string authority = Authority(url);
    if (authority.empty() || authority.front() == ':')
        throw ConfigError(where + ": \"" + url + "\" is not an absolute https URL");
    if (url.find_first_of(" \t\r\n\"") != std::string::npos)
        throw ConfigError(where + ": \"" + url + "\" holds a blank or quote");
    // Must come before the loopback test: HostOf cuts at the first colon, so in "name:word@host"
    // it would take the name for the host.
    if (authority.find('@') != std::string::npos)
        throw ConfigError(where + ": \"" + url + "\" carries a user name; the servers take none");
    // Plain http would carry every signed request, the login token among them, readable on the
    // way: it is for a development server on this machine only.
    if (http && !IsLoopbackHost(HostOf(authority)))
        throw ConfigError(where + ": \"" + url +
                          "\" must begin with https:// (plain http:// is allowed only for a loopback host "
                          "such as 127.0.0.1)");
    if (!EndsWith(url, pathEnd))
        throw ConfigError(where + ": the URL must end in \"" + std::string(pathEnd) + "\"");
}

ServerSettings ReadServers(const toml::table& root, const std::string& source, const char* name,
                           const char* payPath, int port) {
    const toml::table* table = root["servers"][name].as_table();
    if (!table) throw ConfigError(source + ": the table [servers." + name + "] is missing");
    // A misspelt key is reported here under the name the file uses; otherwise the loop over
    // kServerKeys would only say that the right one is missing.
    for (const auto& [key, value] : *table) {
        bool known = false;
        for (const char* k : kServerKeys) known = known || key.str() == k;
        if (!known)
            throw ConfigError(source + ": [servers." + name + "] has an unknown key \"" +
                              std::string(key.str()) + "\"");
    }
    ServerSettings s;
    for (const char* k : kServerKeys) {
        const std::string where = source + ": servers." + std::string(name) + "." + k;
        const auto* v = (*table)[k].as_string();
        if (!v) throw ConfigError(where + " is missing or not a text");
        std::string text = v->get();
        // Runs for each key and before the checks, which therefore see the final text: with port
        // 8080, ":{port}/Api/" becomes ":8080/Api/". The digits put in cannot form a new
        // placeholder, so the loop ends.
        for (size_t at; (at = text.find("{port}")) != std::string::npos;)
            text.replace(at, 6, std::to_string(port));
        Field(s, k) = std::move(text);
    }
    const std::string base = source + ": servers." + std::string(name) + ".";
    CheckUrl(base + "url", s.url, "/Api/");
    CheckUrl(base + "urlinfo", s.urlinfo, "/Api/");
    CheckUrl(base + "url_Verify_Login", s.url_Verify_Login, "/User/Login");
    CheckUrl(base + "url_order", s.url_order, "/Pay/order");
    CheckUrl(base + "url_Pay", s.url_Pay, payPath);
    if (s.key.size() != 12) throw ConfigError(base + "key must be 12 characters long");
    for (unsigned char c : s.key)
        if (c <= 0x20 || c >= 0x7f) throw ConfigError(base + "key may hold only printable ASCII characters");
    if (s.pay_key.size() != 32) throw ConfigError(base + "pay_key must be 32 characters long");
    for (unsigned char c : s.pay_key)
        if (!std::isalnum(c)) throw ConfigError(base + "pay_key may hold only ASCII letters and digits");
    return s;
}

std::filesystem::path UserFile() {
    std::filesystem::path dir;
    // An empty variable counts as unset; with neither set, the empty path tells File to skip this
    // place.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        dir = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        dir = std::filesystem::path(home) / ".config";
    else
        return {};
    return dir / "pillarclimb" / "pillarclimb.toml";
}

} // namespace

NetConfig NetConfig::Parse(std::string_view text, const std::string& source) {
    toml::table root;
    try {
        root = toml::parse(text, source);
    } catch (const toml::parse_error& e) {
        std::ostringstream msg;
        msg << source << ":" << e.source().begin.line << ": " << e.description();
        throw ConfigError(msg.str());
    }
    NetConfig c;
    c.source = source;
    const auto* test = root["test"].as_boolean();
    if (!test) throw ConfigError(source + ": test is missing or not true/false");
    c.test = test->get();
    // port may be absent, which leaves the value NetConfig starts with, but a port of another type
    // is refused. It is read before the server tables because they insert it.
    if (const auto* port = root["port"].as_integer()) {
        if (port->get() < 0 || port->get() > 65535) throw ConfigError(source + ": port must be 0 to 65535");
        c.port = static_cast<int>(port->get());
    } else if (root.contains("port")) {
        throw ConfigError(source + ": port is not an integer");
    }
    // Both tables are read whatever test says, so a mistake in the unselected one also stops the
    // load.
    c.testServers = ReadServers(root, source, "test", "/sdk/Pay/checkOrder/g/2", c.port);
    c.productionServers = ReadServers(root, source, "production", "/sdk/Pay/checkOrder/g/3", c.port);
    return c;
}

bool NetConfig::ServerOnThisMachine() const {
    const std::string authority = Authority(selected().url);
    return !authority.empty() && IsLoopbackHost(HostOf(authority));
}

NetConfig NetConfig::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ConfigError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

std::filesystem::path NetConfig::File() {
    if (!g_file.empty()) return g_file;
    // The user's file counts only if it exists; a file given through SetFile is returned
    // unchecked, and a missing one fails in Load.
    if (std::filesystem::path user = UserFile(); !user.empty() && std::filesystem::exists(user)) return user;
    // A development build runs from its source tree.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "config" /
           "pillarclimb.toml";
}

void NetConfig::SetFile(std::filesystem::path file) {
    g_file = std::move(file);
    // Drops the cached settings so that the next Current reads the new file; references that
    // Current handed out before are invalid from here on.
    g_current.reset();
}

const NetConfig& NetConfig::Current() {
    // If Load throws, g_current stays empty and the next call tries again.
    if (!g_current) g_current = std::make_unique<NetConfig>(Load(File()));
    return *g_current;
}

} // namespace game
