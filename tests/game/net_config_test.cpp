// The server configuration: every URL is https, but for a loopback host, which the development
// server may serve over plain http; an error names the file and the setting.

#include "game/net/net_config.h"

#include <gtest/gtest.h>

#include <string>

using game::ConfigError;
using game::NetConfig;

namespace {

// A valid configuration whose test log base is `url`.
std::string Config(const std::string& url) {
    // The first line picks the environment and the loop writes both sections, so a test can change
    // to production by replacing that line alone. Only the test log base comes from the caller;
    // the other values are valid, so a rejection must be about `url`.
    std::string text = "test = true\nport = 8787\n";
    for (const char* env : {"test", "production"}) {
        const std::string host = "https://games.example.com";
        text += std::string("[servers.") + env + "]\n";
        // The first letter tells the two environments apart. The URL goes in unescaped, so it must
        // hold no quote or backslash.
        text += "url = \"" + (env[0] == 't' ? url : host + "/Api/") + "\"\n";
        text += "urlinfo = \"" + host + "/Api/\"\n";
        text += "url_Verify_Login = \"" + host + "/User/Login\"\n";
        text += "url_order = \"" + host + "/Pay/order\"\n";
        text += "url_Pay = \"" + host + "/sdk/Pay/checkOrder/g/" + (env[0] == 't' ? "2" : "3") + "\"\n";
        text += "key = \"abcdefghijk!\"\npay_key = \"" + std::string(32, 'K') + "\"\n";
    }
    return text;
}

TEST(NetConfig, PlainHttpOnlyForALoopbackHost) {
    struct Case {
        const char* url;
        // A piece of the expected message, not all of it.
        const char* error; // nullptr: accepted
    } cases[] = {
        {"https://games.example.com/Api/", nullptr},
        {"https://games.example.com:8443/Api/", nullptr},
        {"http://127.0.0.1:{port}/Api/", nullptr},
        {"http://127.10.0.3/Api/", nullptr},
        {"http://localhost:8787/Api/", nullptr},
        {"http://LocalHost/Api/", nullptr},
        {"http://[::1]:8787/Api/", nullptr},
        {"http://games.example.com/Api/", "must begin with https://"},
        {"http://10.0.0.5:8787/Api/", "must begin with https://"},
        {"http://127.0.0.1.example.com/Api/", "must begin with https://"},
        {"http://128.0.0.1/Api/", "must begin with https://"},
        {"http://127.0.0.256/Api/", "must begin with https://"},
        {"http://localhost.example.com/Api/", "must begin with https://"},
        {"http://[::2]/Api/", "must begin with https://"},
        {"http://127.0.0.1@games.example.com/Api/", "carries a user name"},
        {"https://user:pw@games.example.com/Api/", "carries a user name"},
        {"ftp://games.example.com/Api/", "is not an absolute https URL"},
        {"https:///Api/", "is not an absolute https URL"},
        {"https://games.example.com/api/", "must end in \"/Api/\""},
    };
    for (const Case& c : cases) {
        try {
            // Parse takes the text itself. The second argument is the name that errors give to the
            // source, so no such file has to exist.
            const NetConfig config = NetConfig::Parse(Config(c.url), "site.toml");
            EXPECT_EQ(c.error, nullptr) << c.url << " was accepted";
        } catch (const ConfigError& e) {
            // Comes before the search below, since find must not be given a null pointer. Being an
            // ASSERT, it ends the whole test, not just this case.
            ASSERT_NE(c.error, nullptr) << c.url << ": " << e.what();
            const std::string what = e.what();
            EXPECT_NE(what.find(c.error), std::string::npos) << what;
            // rfind with position 0 can match only at the start, so this asks whether the message
            // begins with the file and the setting.
            EXPECT_EQ(what.rfind("site.toml: servers.test.url: ", 0), 0u) << what;
        }
    }
}

// A server on this machine makes the loopback interface a way to it (a laptop off every network
// still plays against its development server); the selected environment decides.
TEST(NetConfig, KnowsWhenItsServerIsOnThisMachine) {
    const struct {
        const char* url;
        bool thisMachine;
    } cases[] = {
        {"http://127.0.0.1:8787/Api/", true},
        {"https://localhost/Api/", true},
        {"http://[::1]:8787/Api/", true},
        {"https://games.example.com/Api/", false},
        {"https://127.0.0.1.example.com/Api/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetConfig::Parse(Config(c.url), "site.toml").ServerOnThisMachine(), c.thisMachine) << c.url;
    const std::string local = Config("http://127.0.0.1:8787/Api/");
    // Keeps everything from the first line break on: "test = true\nport…" becomes "test =
    // false\nport…". The test section still points at loopback, but production is selected, and
    // its host is elsewhere.
    const std::string production = "test = false" + local.substr(local.find('\n'));
    EXPECT_FALSE(NetConfig::Parse(production, "site.toml").ServerOnThisMachine());
}

} // namespace
