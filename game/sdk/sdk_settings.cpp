#include "game/sdk/sdk_settings.h"

#include "game/net/net_config.h"

#include <toml++/toml.h>

namespace game {

std::optional<std::filesystem::path> StandInScriptSetting() {
    const std::filesystem::path file = NetConfig::File();
    if (!std::filesystem::exists(file)) return std::nullopt;
    toml::table root;
    try {
        root = toml::parse_file(file.string());
    } catch (const toml::parse_error& e) {
        throw ConfigError(file.string() + ": " + std::string(e.description()));
    }
    const toml::node* setting = root["sdk"]["standin_script"].node();
    if (!setting) return std::nullopt;
    const auto* text = setting->as_string();
    if (!text || text->get().empty())
        throw ConfigError(file.string() + ": sdk.standin_script must be a file name");
    const std::filesystem::path script(text->get());
    return script.is_absolute() ? script : file.parent_path() / script;
}

} // namespace game
