// Parameter texts are checked before anything is stored: each key once, a text only at the
// endpoint it was signed for, amounts that are amounts, and UTF-8 text only.

#include "server_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using namespace servertest;
using game::server::ErrorCode;

// Complete as it stands, so a case spoils it by appending one more pair.
const std::string kGift = "version=0.1.0&abTest=abtest&devOs=1&userId=u1&giftType=1";
// Ends at "money=" so that each test appends the amount it wants to try.
const std::string kOrder = "devOS=1&pf_id=2&channel_id=5&account_id=u1&itemId=gold_1&money=";

struct Refused {
    const char* what;
    const char* path;
    std::string data;
};

TEST_F(ServerTest, RefusesParameterTextsThatAreNotThoseOfTheEndpoint) {
    // The bad bytes each break UTF-8 in another way: \xFF occurs in no character, \xC3 needs a
    // continuation byte but meets "(", and \xED\xA0\x80 would be the surrogate U+D800.
    const Refused cases[] = {
        {"a key twice, the second hidden in the first's value", kLoginStepPath,
         "version=0.1.0&devOs=1&abTest=abtest&userId=u1&uuid=test&devVer=Debian 12&device=test&"
         "mobile=13800000000&deviceTime=1700000000&batch=1&step=9&step=1&outTime=0"},
        {"the last key twice", "/Api/pelvaroClientServer/giftLog", kGift + "&giftType=2"},
        {"another key of the API added", "/Api/pelvaroClientServer/giftLog", kGift + "&userId=u2"},
        {"a record upload sent to the record read", "/Api/GeneralClientServer/getPlayerInfo",
         "userId=u1&info={}"},
        {"a negative amount", "/Pay/order", kOrder + "-0.99"},
        {"an amount that is no number", "/Pay/order", kOrder + "free"},
        {"no amount", "/Pay/order", kOrder},
        {"a user id that is not UTF-8", "/Api/GeneralClientServer/playerInfoReport", "userId=u\xFF&info={}"},
        {"a record that is not UTF-8", "/Api/GeneralClientServer/playerInfoReport",
         "userId=u1&info={\"a\":\"\xC3(\"}"},
        {"a surrogate in a log", "/Api/pelvaroClientServer/giftLog",
         "version=0.1.0&abTest=abtest&devOs=1&userId=\xED\xA0\x80&giftType=1"},
    };
    for (const Refused& c : cases) {
        // SignedQuery signs each text with the right key and time, so a refusal comes from the
        // text itself and not from a bad signature.
        const std::string reply = Get(c.path + SignedQuery(c.data));
        // rfind from position 0 can match only at the start, so it gives 0 for a status-0 reply
        // and npos for anything else.
        EXPECT_EQ(reply.rfind("{\"status\":0,", 0), 0u) << c.what << ": " << reply;
        EXPECT_EQ(Code(reply), static_cast<int>(ErrorCode::BadParameters)) << c.what << ": " << reply;
    }
    // Player records are read back separately below, as the uploads among the cases would have
    // stored one for u1.
    EXPECT_TRUE(m_server->store().Reports().empty());
    // Nothing unanswerable was stored: the player's record is simply not there.
    EXPECT_EQ(Code(Get("/Api/GeneralClientServer/getPlayerInfo" + SignedQuery("userId=u1"))),
              static_cast<int>(ErrorCode::NoRecord));
}

TEST_F(ServerTest, KeepsTextOutsideAsciiThatIsUtf8) {
    const std::string user = "\xE7\x8E\xA9\xE5\xAE\xB6"; // two Chinese characters
    // Holds characters of two bytes (\xC3\xA9) and of four (\xF0\x9F\x90\x92), next to the
    // three-byte ones in the user id.
    const std::string info = "{\"name\":\"\xC3\xA9t\xC3\xA9 \xF0\x9F\x90\x92\"}";
    EXPECT_EQ(
        Get("/Api/GeneralClientServer/playerInfoReport" + SignedQuery("userId=" + user + "&info=" + info)),
        R"({"status":1})");
    const auto j =
        nlohmann::json::parse(Get("/Api/GeneralClientServer/getPlayerInfo" + SignedQuery("userId=" + user)));
    EXPECT_EQ(j["data"]["info"], info);
}

TEST_F(ServerTest, TakesTheAmountsTheGameWrites) {
    // A decimal comma and an exponent count as amounts too. The + of "1E+07" travels as %2b, since
    // a bare + in a query stands for a space.
    for (const char* money : {"0.99", "5", "0,99", "1E+07"}) {
        const std::string reply = Get("/Pay/order" + SignedQuery(kOrder + money));
        // The first 11 characters are exactly {"status":1; what follows differs with each order.
        EXPECT_EQ(reply.substr(0, 11), R"({"status":1)") << money << ": " << reply;
    }
}

} // namespace
