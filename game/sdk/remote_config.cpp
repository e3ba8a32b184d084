/*
 * Reads the settings row by row from one table, trying the A/B key, then the plain key, then the
 * row's default text. Read drives this, Usable applies the range and logs a refusal, and
 * ParseValue does the strict text check. Row order matters, because a row with atMost takes its
 * upper limit from a value read earlier in the same pass.
 */
#include "game/sdk/remote_config.h"

#include "game/sdk/sdk_log.h"

#include <array>

namespace game {

namespace {

constexpr int kDay = 86400;
constexpr int kYearOfHours = 8760;
constexpr int kLongestCycle = 1000;
// Nine digits reach 999999999, which fits an int, so ParseValue needs no overflow test; leading
// zeros count as digits too.
constexpr int kMaxDigits = 9;
constexpr const char* kNoAbValue = "-1";

using V = RemoteValues;

// Each cycle row must stand before the row that points to it through atMost. Cycles start at 1, so
// the default of 1 show is within the limit for any cycle read. Every default text must itself
// parse, as Read dereferences the result unchecked.
const std::array<RemoteConfig::Row, 12> kRows = {{
    {"abkey_interstitial_cd", "interstitial_cd", "10", &V::interstitial_cd, 0, kDay},
    {"abkey_interstitial_reward_cd", "interstitial_reward_cd", "15", &V::interstitial_reward_cd, 0, kDay},
    {"abkey_game_hour", "game_hour", "24", &V::game_hour, 0, kYearOfHours},
    {"abkey_interstitial_JuNum_before", "interstitial_JuNum_before", "2", &V::interstitial_JuNum_before, 1,
     kLongestCycle},
    {"abkey_show_interstitial_num_before", "show_interstitial_num_before", "1",
     &V::show_interstitial_num_before, 0, kLongestCycle, &V::interstitial_JuNum_before},
    {"abkey_interstitial_JuNum_later", "interstitial_JuNum_later", "1", &V::interstitial_JuNum_later, 1,
     kLongestCycle},
    {"abkey_show_interstitial_num_later", "show_interstitial_num_later", "1", &V::show_interstitial_num_later,
     0, kLongestCycle, &V::interstitial_JuNum_later},
    {"abkey_life_prop", "life_prop", "1", &V::life_prop, 0, 100},
    {"abkey_aGift", "aGift", "50", &V::aGift, 0, 100},
    {"abkey_luckybox_A", "luckybox_A", "33", &V::luckybox_A, 0, 100},
    {"abkey_luckybox_B", "luckybox_B", "33", &V::luckybox_B, 0, 100},
    {"abkey_luckybox_C", "luckybox_C", "33", &V::luckybox_C, 0, 100},
}};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The value of `text` under `key` when it is one within [lowest, highest]; otherwise a log line
// naming the key and what happens instead.
std::optional<int> Usable(const std::string& key, const std::string& text, int lowest, int highest,
                          const std::string& instead) {
    const std::optional<int> value = RemoteConfig::ParseValue(text);
    if (value && *value >= lowest && *value <= highest) return value;
    SdkLog::Warn("remote configuration: " + key + " = \"" + text + "\" is not a whole number from " +
                 std::to_string(lowest) + " to " + std::to_string(highest) + "; " + instead);
    return std::nullopt;
}

} // namespace

std::span<const RemoteConfig::Row> RemoteConfig::Rows() {
    return kRows;
}

std::optional<int> RemoteConfig::ParseValue(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Tested after the sign is taken off, so a lone "-" is no value and "-5" counts as one digit.
    if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

RemoteValues RemoteConfig::Read(const Getter& get) {
    RemoteValues v;
    for (const Row& row : kRows) {
        // With interstitial_JuNum_before read as 3, show_interstitial_num_before may be 0 to 3,
        // and a 4 is refused; the row's own highest is not used then.
        const int highest = row.atMost ? v.*row.atMost : row.highest;
        const std::string ab = get(row.abKey, kNoAbValue);
        const std::optional<int> abValue = ParseValue(ab);
        std::optional<int> value;
        // Minus one means no A/B value and moves on without a log line. Text that does not parse
        // is also unequal to -1, so it goes to Usable, which logs it.
        if (abValue != -1)
            value = Usable(row.abKey, ab, row.lowest, highest, std::string("reading ") + row.plainKey);
        // This row alone is logged twice: what the A/B key gave, then the value finally taken.
        const bool logged = row.value == &V::life_prop;
        if (logged) SdkLog::Line("life_prop:" + (abValue ? std::to_string(*abValue) : ab));
        if (!value) {
            const std::string plain = get(row.plainKey, row.defaultText);
            value = Usable(row.plainKey, plain, row.lowest, highest,
                           std::string("the default ") + row.defaultText + " holds");
        }
        v.*row.value = value.value_or(*ParseValue(row.defaultText));
        if (logged) SdkLog::Line("life_prop:" + std::to_string(v.*row.value));
    }
    return v;
}

} // namespace game
