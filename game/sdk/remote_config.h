#pragma once
// The remote configuration the SDK manager reads when the SDK has initialised: the interstitial
// pacing, the gift setting and the lucky-box shares. Each row is read first under its A/B key
// (default "-1"), then, when that gives "-1" or no usable value, under its plain key with the row's
// default. A value is a decimal integer (an optional sign, at most 9 digits, spaces around it
// allowed) within the row's range; anything else counts as absent and is logged with its key, so a
// broken remote setting can never switch the pacing off or make the lucky box impossible.
//
//     RemoteValues v = RemoteConfig::Read([](const std::string& key, const std::string& fallback) {
//         return SDKBridge::GetConfig(key, fallback);
//     });

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

/// What the remote configuration gave; the members hold the defaults of a configuration without
/// any value.
struct RemoteValues {
    int interstitial_cd = 10;        ///< seconds between interstitials
    int interstitial_reward_cd = 15; ///< seconds after a rewarded video before an interstitial
    int game_hour = 24;              ///< hours of the early pacing period
    int interstitial_JuNum_before = 2;
    int show_interstitial_num_before = 1;
    int interstitial_JuNum_later = 1;
    int show_interstitial_num_later = 1;
    int life_prop = 1;   ///< the gift setting handed to GameManager.showA
    int aGift = 50;      ///< percent; GameManager.c_Gift gets 100 minus it
    int luckybox_A = 33; ///< percent
    int luckybox_B = 33;
    int luckybox_C = 33;
};

class RemoteConfig {
public:
    /// The SDK's "getConfig": the configured text of a key, or the default given.
    using Getter = std::function<std::string(const std::string& key, const std::string& defaultVal)>;

    struct Row {
        const char* abKey;
        const char* plainKey;
        const char* defaultText;
        int RemoteValues::*value;
        int lowest;
        int highest;
        /// When set, the highest value is this row's (a cycle's shows are at most the cycle).
        int RemoteValues::*atMost = nullptr;
    };

    /// The rows, in the order they are read.
    static std::span<const Row> Rows();
    /// `text` as a value: a decimal integer with an optional sign and at most 9 digits, blanks
    /// around it allowed; nothing for anything else.
    static std::optional<int> ParseValue(std::string_view text);
    /// Reads every row through `get`, in the order of the table.
    static RemoteValues Read(const Getter& get);
};

} // namespace game
