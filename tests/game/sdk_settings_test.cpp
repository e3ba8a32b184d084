// The [sdk] table of the configuration: every key optional, every value checked, a misspelt key
// an error that names it.

#include "game/net/net_config.h"
#include "game/sdk/sdk_settings.h"

#include <gtest/gtest.h>

using game::SdkSettings;

namespace {

// Checks how SdkSettings::Parse reads the [sdk] table from configuration text. The path passed
// beside the text is the base for the relative script name and the start of every error message.
// Valid input is compared field by field, and bad input must throw a ConfigError that points at
// the key or line.
const std::filesystem::path kFile = "/etc/pillarclimb/pillarclimb.toml";

TEST(SdkSettings, EveryKeyIsOptional) {
    // An empty file, a file with only a key outside the table and an empty table must all give the
    // same defaults.
    for (const char* text : {"", "test = true\n", "[sdk]\n"}) {
        const SdkSettings s = SdkSettings::Parse(text, kFile);
        EXPECT_TRUE(s.feedbackEmail.empty());
        EXPECT_TRUE(s.registrationEventToken.empty());
        EXPECT_EQ(s.adTimeoutSeconds, 60);
        EXPECT_FALSE(s.standinScript);
    }
}

TEST(SdkSettings, ReadsEveryKey) {
    const SdkSettings s = SdkSettings::Parse(R"([sdk]
feedback_email = "help@example.org"
registration_event_token = "ab12cd"
ad_timeout_seconds = 2.5
standin_script = "scripts/standin.json"
)",
                                             kFile);
    EXPECT_EQ(s.feedbackEmail, "help@example.org");
    EXPECT_EQ(s.registrationEventToken, "ab12cd");
    EXPECT_EQ(s.adTimeoutSeconds, 2.5);
    // A relative script name is taken from the configuration file's directory, not from the
    // working directory.
    EXPECT_EQ(s.standinScript, std::filesystem::path("/etc/pillarclimb/scripts/standin.json"));
    // A whole number is accepted as well as the 2.5 above, although TOML treats integers and
    // floats as different types.
    EXPECT_EQ(SdkSettings::Parse("[sdk]\nad_timeout_seconds = 90\n", kFile).adTimeoutSeconds, 90);
}

TEST(SdkSettings, AValueThatCannotBeUsedNamesItsKey) {
    // The seconds must be above 0 and below 3601, and nan is listed because it fails every
    // comparison, so a plain range check can let it through. A token in capitals or with five
    // characters is refused. A syntax error has no key to name, so it gives file and line.
    const std::pair<const char*, const char*> cases[] = {
        {"[sdk]\nad_timeout_second = 5\n", "[sdk] has an unknown key \"ad_timeout_second\""},
        {"sdk = 1\n", "sdk must be a table"},
        {"[sdk]\nfeedback_email = \"nobody\"\n", "sdk.feedback_email must be an e-mail address"},
        {"[sdk]\nfeedback_email = \"a@b@c\"\n", "sdk.feedback_email"},
        {"[sdk]\nfeedback_email = \"help@example.org, spam@example.org\"\n", "sdk.feedback_email"},
        {"[sdk]\nfeedback_email = 5\n", "sdk.feedback_email must be a text"},
        {"[sdk]\nregistration_event_token = \"AB12CD\"\n", "sdk.registration_event_token must be 6"},
        {"[sdk]\nregistration_event_token = \"ab12c\"\n", "sdk.registration_event_token"},
        {"[sdk]\nad_timeout_seconds = 0\n", "sdk.ad_timeout_seconds must be a number of seconds above 0"},
        {"[sdk]\nad_timeout_seconds = -1\n", "sdk.ad_timeout_seconds"},
        {"[sdk]\nad_timeout_seconds = 3601\n", "sdk.ad_timeout_seconds"},
        {"[sdk]\nad_timeout_seconds = nan\n", "sdk.ad_timeout_seconds"},
        {"[sdk]\nad_timeout_seconds = \"60\"\n", "sdk.ad_timeout_seconds"},
        {"[sdk]\nstandin_script = \"\"\n", "sdk.standin_script must be a file name"},
        {"[sdk\n", "pillarclimb.toml:1"},
    };
    for (const auto& [text, says] : cases) {
        try {
            SdkSettings::Parse(text, kFile);
            // Reached only when Parse did not throw; an exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const game::ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
            // rfind with position 0 can only match at the very start, so this means "begins with
            // the path".
            EXPECT_EQ(std::string(e.what()).rfind(kFile.string(), 0), 0u) << "names the file: " << e.what();
        }
    }
}

} // namespace
