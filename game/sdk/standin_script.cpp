/*
 * Turns the text of a JSON script into a filled settings object, checking each value before it is
 * stored. Load reads a file and hands its bytes to Parse, which starts from a default-built script
 * and lets the members found in the text overwrite single fields. A small checker carries the
 * source name into the messages, and the first problem throws, so a caller gets a complete script
 * or an exception. Later lookups by placement rely on the "*" entry that both the defaults and the
 * checker put into those maps.
 */
#include "game/sdk/standin_script.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace game {

namespace {

// In seconds, inclusive. The message in Delay spells the same bound out by hand, so the two must
// change together.
constexpr double kLongestDelay = 3600;

// Holds nothing but the source name. Its checks return the converted value or leave through Fail,
// so Parse can assign their results without testing them.
class Reader {
public:
    explicit Reader(std::string source) : m_source(std::move(source)) {}

    // Joins the three parts into, for example, "a.json: login.delay must be a number of seconds
    // from 0 to 3600". Since it cannot return, the checks below may use the value right after
    // calling it, without an else.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw StandInScriptError(m_source + ": " + where + " " + what);
    }

    double Delay(const engine::Json& v, const std::string& where) const {
        // The type test has to come first: get<double>() on a string would throw the JSON
        // library's own exception instead of a StandInScriptError. Negative numbers are refused
        // because a negative delay in StandInAnswer already means "use the script's delay".
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > kLongestDelay)
            Fail(where, "must be a number of seconds from 0 to 3600");
        return v.get<double>();
    }

    // Accepts both forms of an answer by pointing `word` at the value itself or at its "answer"
    // member, so that one check of the allowed words serves both.
    StandInAnswer Answer(const engine::Json& v, const std::string& where,
                         std::initializer_list<std::string_view> words) const {
        StandInAnswer a;
        const engine::Json* word = &v;
        if (v.is_object()) {
            // A misspelt member such as "dely" is reported here instead of being silently ignored.
            for (const auto& [key, value] : v.items())
                if (key != "answer" && key != "delay") Fail(where, "has an unknown member \"" + key + "\"");
            // Must precede the lookup: operator[] on a const JSON object cannot insert a missing
            // key, and using it for one is undefined.
            if (!v.contains("answer")) Fail(where, "needs an \"answer\"");
            word = &v["answer"];
            if (v.contains("delay")) a.delay = Delay(v["delay"], where + ".delay");
        }
        // is_string() guards get_ref, which throws for other types. The comparison is exact, so
        // "OK" does not match "ok".
        const bool known = word->is_string() && std::find(words.begin(), words.end(),
                                                          word->get_ref<const std::string&>()) != words.end();
        if (!known) {
            std::string list;
            for (std::string_view w : words) list += (list.empty() ? "" : ", ") + std::string(w);
            Fail(where, "must be one of " + list + " (or {\"answer\": …, \"delay\": seconds})");
        }
        // If no delay was given, a.delay is still -1 and DelayOf falls back to the script's delay
        // when asked. That is why "delay" may stand before or after the answers in a script.
        a.answer = word->get<std::string>();
        return a;
    }

    // One answer for every placement, or answers by placement ("*": the others).
    std::map<std::string, StandInAnswer> ByPlacement(const engine::Json& v, const std::string& where,
                                                     std::initializer_list<std::string_view> words,
                                                     StandInAnswer fallback) const {
        // Putting "*" in first guarantees ForPlacement a fallback even if the script names single
        // placements only. With {"reward_continue": "unavailable"} the result has two entries: "*"
        // with the fallback and "reward_continue" with "unavailable".
        std::map<std::string, StandInAnswer> answers{{"*", std::move(fallback)}};
        // A bare word or an object with an "answer" member sets "*" alone. The key "answer" is
        // what tells the two object forms apart, so it cannot serve as a placement name.
        if (!v.is_object() || v.contains("answer")) {
            answers["*"] = Answer(v, where, words);
            return answers;
        }
        for (const auto& [placement, answer] : v.items())
            answers[placement] = Answer(answer, where + "." + placement, words);
        return answers;
    }

    std::string Text(const engine::Json& v, const std::string& where) const {
        if (!v.is_string()) Fail(where, "must be a text");
        return v.get<std::string>();
    }
    bool Flag(const engine::Json& v, const std::string& where) const {
        if (!v.is_boolean()) Fail(where, "must be true or false");
        return v.get<bool>();
    }
    // Checks the outer type only and returns a copy; the elements stay as the script wrote them.
    engine::Json List(const engine::Json& v, const std::string& where) const {
        if (!v.is_array()) Fail(where, "must be a JSON list");
        return v;
    }

private:
    std::string m_source;
};

} // namespace

// Matches the exact name, then falls back to "*". A map without "*" makes at() throw
// std::out_of_range. The result refers into `answers`, so it must not outlive that map.
const StandInAnswer& StandInScript::ForPlacement(const std::map<std::string, StandInAnswer>& answers,
                                                 const std::string& placement) {
    const auto it = answers.find(placement);
    return it != answers.end() ? it->second : answers.at("*");
}

engine::Json StandInScript::DefaultBasicInfo() {
    // The JSON library builds an object here because each element is a pair that starts with a
    // string. One entry of another shape would turn the whole value into an array.
    return {
        {"gameId", 1},
        {"channelId", 5},
        {"channelIdSecond", 0},
        {"sdkVersion", "standin-1"},
        {"osVersion", "desktop"},
        {"manufacturer", "Pillar Climb"},
        {"model", "stand-in"},
        {"terminal", 0},
        {"imei", ""},
        {"imsi", ""},
        {"deviceId", "standin-device"},
        {"uniqueId", "standin-unique"},
        {"adjustAdId", ""},
        {"versionCode", 1},
        {"versionName", "0.1.0"},
        {"packageName", "com.pillarclimb.game"},
        {"screenWidth", 1080},
        {"screenHeight", 1920},
        {"densityDpi", 420},
        {"networkType", "WIFI"},
        {"language", "en"},
        {"regions", "US"},
        {"abTestFlag", "A"},
    };
}

StandInScript StandInScript::Parse(std::string_view text, const std::string& source) {
    const Reader r(source);
    // The last argument turns parse exceptions off: bad text comes back as a discarded value, and
    // callers have one exception type to catch.
    engine::Json doc = engine::Json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw StandInScriptError(source + ": not JSON");
    if (!doc.is_object()) throw StandInScriptError(source + ": the script must be one JSON object");

    // Members absent from the text keep these defaults. The two branches by placement also copy
    // the default "*" answer out of `s` before they replace its map.
    StandInScript s;
    for (const auto& [key, v] : doc.items()) {
        if (key == "delay")
            s.delay = r.Delay(v, key);
        else if (key == "enableLog")
            s.enableLog = r.Flag(v, key);
        else if (key == "ready")
            s.ready = r.Answer(v, key, {"ok", "silent"});
        else if (key == "init")
            s.init = r.Answer(v, key, {"ok", "fail", "silent"});
        else if (key == "login")
            s.login = r.Answer(v, key, {"ok", "fail", "empty", "silent"});
        else if (key == "logout")
            s.logout = r.Answer(v, key, {"ok", "fail", "silent"});
        else if (key == "share")
            s.share = r.Answer(v, key, {"ok", "fail", "silent"});
        else if (key == "pay")
            s.pay = r.Answer(v, key, {"ok", "fail", "cancel", "silent"});
        else if (key == "queryOrders")
            s.queryOrders = r.Answer(v, key, {"ok", "fail", "silent"});
        else if (key == "exitDialog")
            s.exitDialog = r.Answer(v, key, {"exit", "stay", "silent"});
        else if (key == "rewardedVideo")
            s.rewardedVideo = r.ByPlacement(v, key, {"rewarded", "notRewarded", "unavailable", "silent"},
                                            s.rewardedVideo.at("*"));
        else if (key == "interstitial")
            s.interstitial =
                r.ByPlacement(v, key, {"shown", "unavailable", "silent"}, s.interstitial.at("*"));
        else if (key == "userId")
            s.userId = r.Text(v, key);
        else if (key == "config") {
            if (!v.is_object()) r.Fail(key, "must be an object of texts");
            for (const auto& [name, value] : v.items()) {
                // Numbers are written as the Java side would hand them over: as text.
                if (!value.is_string() && !value.is_number())
                    r.Fail(key + "." + name, "must be a text or a number");
                // A string is taken as it is, since dump() would put quotes around it; a number
                // goes through dump(), so 20 becomes "20".
                s.config[name] = value.is_string() ? value.get<std::string>() : value.dump();
            }
        } else if (key == "basicInfo") {
            if (!v.is_object() && !v.is_null()) r.Fail(key, "must be an object, or null for none");
            // An object replaces the default information as a whole, with no merging of single
            // members; null removes it.
            s.basicInfo = v.is_null() ? std::nullopt : std::optional<engine::Json>(v);
        } else if (key == "installedPackages") {
            // The copy returned by List is the range of the loop and so lives until the loop ends.
            // A bad element is reported as "installedPackages[]", without its index.
            for (const engine::Json& p : r.List(v, key)) s.installedPackages.push_back(r.Text(p, key + "[]"));
        } else if (key == "orders")
            s.orders = r.List(v, key);
        else if (key == "subscriptions")
            s.subscriptions = r.List(v, key);
        else if (key == "flavors") {
            // Tests how the number was written, so 2 passes and 2.0 does not.
            if (!v.is_number_integer()) r.Fail(key, "must be an integer");
            s.flavors = v.get<int>();
        } else if (key == "sdkEnvironment")
            s.sdkEnvironment = r.Text(v, key);
        else if (key == "mobileConnected")
            s.mobileConnected = r.Flag(v, key);
        else if (key == "networkConnected")
            s.networkConnected = r.Flag(v, key);
        else
            r.Fail("\"" + key + "\"", "is not a member of a stand-in script (docs/sdk.md lists them)");
    }
    return s;
}

StandInScript StandInScript::Load(const std::filesystem::path& file) {
    // Binary mode hands the bytes on without line-end translation. An empty file reaches Parse as
    // an empty text and is reported there as not JSON.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw StandInScriptError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

} // namespace game
