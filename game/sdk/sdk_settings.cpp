/*
 * Turns the [sdk] table of the configuration file into checked settings and keeps the last result.
 * Current() finds the file, hands its text to Parse and caches what comes back; Parse itself
 * touches no shared state and can be used on text alone. Problems surface as ConfigError, and a
 * failed read leaves the cache as it was, so the next call tries again.
 */
#include "game/sdk/sdk_settings.h"

#include "game/core/singleton.h"
#include "game/net/net_config.h"

#include <toml++/toml.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace game {

namespace {

// Parse refuses a key that is not listed here, so a new setting needs an entry in this list as
// well as its own reading code.
constexpr const char* kKeys[] = {"feedback_email", "registration_event_token", "ad_timeout_seconds",
                                 "standin_script"};

struct Cache {
    std::filesystem::path file;
    std::unique_ptr<SdkSettings> settings;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Handed to SingletonRegistry as a plain function. Emptying the pointer is enough to force a new
// read, because Current() tests it before it compares the path.
void DropCache() {
    TheCache().settings.reset();
}

std::string Where(const std::filesystem::path& source, const char* key) {
    return source.string() + ": sdk." + key;
}

// Null means that the key is absent, which leaves the default in place; a value of another type
// throws. The pointer leads into the parsed table and is valid only as long as that table.
const std::string* Text(const toml::table& sdk, const std::filesystem::path& source, const char* key) {
    const toml::node* node = sdk.get(key);
    if (!node) return nullptr;
    const auto* text = node->as_string();
    if (!text) throw ConfigError(Where(source, key) + " must be a text");
    return &text->get();
}

// An address to show the player's mail program: one @ with something on each side, nothing that
// could end the address early or start another.
bool IsMailAddress(const std::string& text) {
    const size_t at = text.find('@');
    if (text.size() > 254 || at == 0 || at == std::string::npos || at + 1 == text.size() ||
        text.find('@', at + 1) != std::string::npos)
        return false;
    // The characters are read as unsigned so that bytes from 0x80 up, as in UTF-8 text, are not
    // negative and caught by the test for control characters and spaces.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f || c == ',' || c == ';' || c == '<' || c == '>' || c == '"') return false;
    return true;
}

bool IsEventToken(const std::string& text) {
    if (text.size() != 6) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

} // namespace

SdkSettings SdkSettings::Parse(std::string_view text, const std::filesystem::path& source) {
    toml::table root;
    try {
        root = toml::parse(text, source.string());
    } catch (const toml::parse_error& e) {
        std::ostringstream msg;
        msg << source.string() << ":" << e.source().begin.line << ": " << e.description();
        throw ConfigError(msg.str());
    }
    SdkSettings s;
    const toml::node* table = root.get("sdk");
    if (!table) return s;
    const toml::table* sdk = table->as_table();
    if (!sdk) throw ConfigError(source.string() + ": sdk must be a table ([sdk])");
    // Checks the names before any value is read, so a misspelling such as "feedback_mail" is
    // reported instead of silently leaving the default.
    for (const auto& [key, value] : *sdk) {
        bool known = false;
        for (const char* k : kKeys) known = known || key.str() == k;
        if (!known)
            throw ConfigError(source.string() + ": [sdk] has an unknown key \"" + std::string(key.str()) +
                              "\"");
    }
    if (const std::string* mail = Text(*sdk, source, "feedback_email")) {
        if (!IsMailAddress(*mail))
            throw ConfigError(Where(source, "feedback_email") + " must be an e-mail address such as "
                                                                "help@example.org");
        s.feedbackEmail = *mail;
    }
    if (const std::string* token = Text(*sdk, source, "registration_event_token")) {
        if (!IsEventToken(*token))
            throw ConfigError(Where(source, "registration_event_token") +
                              " must be 6 lower-case letters and digits");
        s.registrationEventToken = *token;
    }
    if (const toml::node* timeout = sdk->get("ad_timeout_seconds")) {
        const std::optional<double> seconds = timeout->value<double>();
        // Written as "not above 0" so that NaN is refused too, since every comparison with it is
        // false. Infinity fails the upper limit. A whole number such as 60 is accepted and read as
        // 60.0.
        if (!timeout->is_number() || !seconds || !(*seconds > 0) || *seconds > kLongestAdTimeoutSeconds)
            throw ConfigError(Where(source, "ad_timeout_seconds") + " must be a number of seconds above 0 "
                                                                    "and at most 3600");
        s.adTimeoutSeconds = *seconds;
    }
    if (const std::string* script = Text(*sdk, source, "standin_script")) {
        if (script->empty()) throw ConfigError(Where(source, "standin_script") + " must be a file name");
        const std::filesystem::path path(*script);
        // With the source "/cfg/pillarclimb.toml", "standin.json" becomes "/cfg/standin.json"; the
        // working directory plays no part in that. Whether the script exists is not checked here.
        s.standinScript = path.is_absolute() ? path : source.parent_path() / path;
    }
    return s;
}

const SdkSettings& SdkSettings::Current() {
    Cache& cache = TheCache();
    const std::filesystem::path file = NetConfig::File();
    // The cache is matched by path alone: new contents under the same path are not noticed until
    // the cache is dropped.
    if (cache.settings && cache.file == file) return *cache.settings;
    // A file that does not exist is no error: this object then keeps its defaults and is cached
    // like any other result.
    SdkSettings read;
    if (std::filesystem::exists(file)) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw ConfigError(file.string() + ": cannot be read");
        std::stringstream text;
        text << in.rdbuf();
        read = Parse(text.str(), file);
    }
    // Registers the clean-up only when the cache is being filled from empty, so switching from one
    // file to another does not register it twice.
    if (!cache.settings) SingletonRegistry::Track(&DropCache);
    cache.file = file;
    // Destroys the previous settings, so a reference returned earlier must not be kept across a
    // change of file.
    cache.settings = std::make_unique<SdkSettings>(std::move(read));
    return *cache.settings;
}

std::optional<std::filesystem::path> StandInScriptSetting() {
    return SdkSettings::Current().standinScript;
}

} // namespace game
