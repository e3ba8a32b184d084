#pragma once
// The SDK's own settings: the [sdk] table of the configuration file (pillarclimb.toml, see
// NetConfig::File()). Every key is optional:
//
//     [sdk]
//     feedback_email = "help@example.org"    # the address of the feedback e-mail
//     registration_event_token = "ab12cd"    # the attribution service's registration event
//     ad_timeout_seconds = 60                # an advert unanswered this long is "not available"
//     standin_script = "standin.json"        # the desktop stand-in's script, relative to the file
//
// A key that is not one of these, or a value of the wrong kind or shape, is a ConfigError naming
// the file and the key, so that a misspelt setting never passes unnoticed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct SdkSettings {
    static constexpr double kDefaultAdTimeoutSeconds = 60;
    static constexpr double kLongestAdTimeoutSeconds = 3600;

    /// Empty when the configuration names none: the feedback e-mail is then not offered.
    std::string feedbackEmail;
    /// Six lower-case letters and digits; empty when the configuration names none.
    std::string registrationEventToken;
    /// Real seconds an advert request waits for its answer (more than 0, at most an hour).
    double adTimeoutSeconds = kDefaultAdTimeoutSeconds;
    /// The stand-in's script, made absolute against the configuration file's folder.
    std::optional<std::filesystem::path> standinScript;

    /// Reads the [sdk] table of TOML text; `source` names it in messages and its folder is where
    /// a relative script lies. Throws ConfigError naming the source and the key.
    static SdkSettings Parse(std::string_view text, const std::filesystem::path& source);
    /// The settings of the process's configuration file (the defaults when there is no file),
    /// read at the first call and again after the file changed (NetConfig::SetFile).
    static const SdkSettings& Current();
};

/// The stand-in script the configuration names, if it names one; throws ConfigError (naming the
/// file) when the file is not TOML or a setting cannot be used.
std::optional<std::filesystem::path> StandInScriptSetting();

} // namespace game
