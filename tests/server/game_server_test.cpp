/*
 * Sends HTTP requests to a running game server and checks what it answers and what it stores.
 * Replies are compared as text, by prefix or by error code, and the store is read directly to see
 * what was kept. The tests cover signing and its time window, player records, logins, orders and
 * their payment, size limits, and failures switched on through a control endpoint. Several build
 * each request on the state left by the one before, so their order matters.
 */
#include "server_fixture.h"

#include "server/signature.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

using game::server::GameServer;
using game::server::Signature;
using Json = nlohmann::json;
using namespace servertest;

TEST(ServerSignature, IsTheLowercaseMd5OfDataTimeAndKey) {
    EXPECT_EQ(Signature::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Signature::Sign("ab", "c", ""), "900150983cd24fb0d6963f7d28e17f72");
    // The three parts are joined with nothing between them: "a", "b" and "c" give "abc", so the
    // digest is the one above.
    EXPECT_TRUE(Signature::Check("a", "b", "c", "900150983cd24fb0d6963f7d28e17f72"));
    // The comparison is exact: upper-case hex is refused, and so is a digest one digit short (31
    // of 32).
    EXPECT_FALSE(Signature::Check("a", "b", "c", "900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_FALSE(Signature::Check("a", "b", "c", "900150983cd24fb0d6963f7d28e17f7"));
}

TEST_F(ServerTest, StoresASignedLogReportWithItsParametersAndTime) {
    const std::string reply = Get("/Api/GeneralClientServer/loginStepLog" + SignedQuery(kLoginStep));
    EXPECT_EQ(reply, R"({"status":1})");
    const auto reports = m_server->store().Reports("loginStepLog");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].userId, "u1");
    EXPECT_EQ(reports[0].clientTime, kNow);
    // The data is kept as it was before URL encoding, beside params, a JSON text in which numbers
    // stay strings ("1").
    EXPECT_EQ(reports[0].data, kLoginStep);
    const Json params = Json::parse(reports[0].params);
    EXPECT_EQ(params.at("devVer"), "Debian 12");
    EXPECT_EQ(params.at("step"), "1");
}

TEST_F(ServerTest, RejectsBadlySignedOrMalformedRequestsWithAnErrorCode) {
    const std::string path = "/Api/GeneralClientServer/loginStepLog";
    const std::string t = std::to_string(kNow);
    // Each target spoils one thing about a request. In "other game", substr(5) drops the leading
    // "?g=10" so that "?g=11" can take its place with time, data and sign untouched. In "time not
    // a number", 11 is the length of "?g=10&time=", so the first digit of the time becomes "x".
    // Both rest on the order in which SignedQuery writes its fields. "keys of another log" is
    // signed correctly and so gets as far as the parameter check.
    struct Case {
        const char* what;
        std::string target;
        game::server::ErrorCode code;
    } cases[] = {
        {"wrong key", path + SignedQuery(kLoginStep, kNow, "pc-dev!Wrong1"),
         game::server::ErrorCode::BadSignature},
        {"other environment's key", path + SignedQuery(kLoginStep, kNow, kProductionKey),
         game::server::ErrorCode::BadSignature},
        {"data changed after signing",
         path + "?g=10&time=" + t + "&data=" + Encode(kLoginStep + "x") +
             "&sign=" + Signature::Sign(kLoginStep, t, kKey),
         game::server::ErrorCode::BadSignature},
        {"time stamp 301 s old", path + SignedQuery(kLoginStep, kNow - 301),
         game::server::ErrorCode::StaleTime},
        {"time stamp 301 s ahead", path + SignedQuery(kLoginStep, kNow + 301),
         game::server::ErrorCode::StaleTime},
        {"other game", path + "?g=11" + SignedQuery(kLoginStep).substr(5),
         game::server::ErrorCode::WrongGame},
        {"no sign", path + "?g=10&time=" + t + "&data=" + Encode(kLoginStep),
         game::server::ErrorCode::BadRequest},
        {"sign twice", path + SignedQuery(kLoginStep) + "&sign=00", game::server::ErrorCode::BadRequest},
        {"time not a number", (path + SignedQuery(kLoginStep, kNow)).replace(path.size() + 11, 1, "x"),
         game::server::ErrorCode::BadRequest},
        {"keys of another log", path + SignedQuery("version=1&abTest=a&devOs=1&userId=u&giftType=1"),
         game::server::ErrorCode::BadParameters},
    };
    for (const Case& c : cases) {
        const std::string reply = Get(c.target);
        EXPECT_EQ(reply.rfind("{\"status\":0,", 0), 0u) << c.what << ": " << reply;
        EXPECT_EQ(Code(reply), static_cast<int>(c.code)) << c.what << ": " << reply;
    }
    // A refused request must leave no report behind, whichever check refused it.
    EXPECT_TRUE(m_server->store().Reports().empty());
}

TEST_F(ServerTest, AcceptsATimeStampWithinFiveMinutes) {
    for (int64_t skew : {-300, -1, 0, 299, 300}) {
        // Moves m_now instead of the stamp. The window includes both ends: 300 s off passes here,
        // while 301 s off is StaleTime above.
        m_now = kNow + skew;
        EXPECT_EQ(Get("/Api/GeneralClientServer/loginStepLog" + SignedQuery(kLoginStep)), R"({"status":1})")
            << "skew " << skew;
    }
}

TEST_F(ServerTest, KeepsEachPlayerRecordAndHandsItBackInsideDataInfo) {
    const std::string info = R"({"DeviceID":"d","BananaNum":7,"levelLocked":[1,0]})";
    const std::string read = "/Api/GeneralClientServer/getPlayerInfo" + SignedQuery("userId=u1");
    const std::string missing = Get(read);
    EXPECT_EQ(missing.rfind(R"({"status":0,"errorcode":)", 0), 0u) << missing;
    EXPECT_EQ(Code(missing), static_cast<int>(game::server::ErrorCode::NoRecord));

    EXPECT_EQ(Get("/Api/GeneralClientServer/playerInfoReport" + SignedQuery("userId=u1&info=" + info)),
              R"({"status":1})");
    const std::string reply = Get(read);
    EXPECT_EQ(reply.substr(0, 11), R"({"status":1)");
    const Json j = Json::parse(reply);
    EXPECT_EQ(j.at("data").at("user_id"), "u1");
    // The record comes back as a JSON string holding the uploaded text character for character,
    // not as a nested object.
    EXPECT_EQ(j.at("data").at("info"), info);
    EXPECT_EQ(j.size(), 2u);
    EXPECT_EQ(j.at("data").size(), 2u);

    // A newer upload replaces the record; another user's stays apart.
    EXPECT_EQ(
        Get("/Api/GeneralClientServer/playerInfoReport" + SignedQuery("userId=u1&info={\"BananaNum\":8}")),
        R"({"status":1})");
    EXPECT_EQ(Json::parse(Get(read))["data"]["info"], R"({"BananaNum":8})");
    EXPECT_EQ(Code(Get("/Api/GeneralClientServer/getPlayerInfo" + SignedQuery("userId=u2"))),
              static_cast<int>(game::server::ErrorCode::NoRecord));
}

TEST_F(ServerTest, ARecordReadFailsAsAskedWithTheNoRecordCodeOrAServerFault) {
    const std::string read = "/Api/GeneralClientServer/getPlayerInfo" + SignedQuery("userId=u1");
    // A record exists first, so a NoRecord further down can come only from the forced failure.
    EXPECT_EQ(Get("/Api/GeneralClientServer/playerInfoReport" + SignedQuery("userId=u1&info={}")),
              R"({"status":1})");
    const std::string path = "/Api/GeneralClientServer/getPlayerInfo";
    // A fail_next of 1 spoils one request to fail_path and is then used up, so it has to be set
    // again for the second failure. fail_with chooses the ServerFault code here.
    EXPECT_EQ(Post("/__test/control", {{"fail_path", path}, {"fail_next", "1"}, {"fail_with", "fault"}}),
              R"({"status":1})");
    EXPECT_EQ(Code(Get(read)), static_cast<int>(game::server::ErrorCode::ServerFault));
    EXPECT_EQ(Post("/__test/control", {{"fail_path", path}, {"fail_next", "1"}}), R"({"status":1})");
    EXPECT_EQ(Code(Get(read)), static_cast<int>(game::server::ErrorCode::NoRecord)) << "the endpoint's own";
    EXPECT_EQ(Code(Get(read)), 0) << "the record again";
}

TEST_F(ServerTest, StoresTextThatLooksLikeSqlAsPlainText) {
    const std::string user = "x'); DROP TABLE players; --";
    EXPECT_EQ(Get("/Api/GeneralClientServer/playerInfoReport" + SignedQuery("userId=" + user + "&info={}")),
              R"({"status":1})");
    const Json j = Json::parse(Get("/Api/GeneralClientServer/getPlayerInfo" + SignedQuery("userId=" + user)));
    EXPECT_EQ(j["data"]["user_id"], user);
    EXPECT_EQ(j["data"]["info"], "{}");
}

TEST_F(ServerTest, VerifiesALoginTokenOfTheAccountServerStandIn) {
    EXPECT_EQ(Get("/User/Login" + SignedQuery("sid=token123&pf_id=2&channel_id=5")).substr(0, 11),
              R"({"status":1)");
    // An empty sid is signed correctly, so the login check refuses it; below, a good sid with a
    // wrong key gets BadSignature instead.
    EXPECT_EQ(Code(Get("/User/Login" + SignedQuery("sid=&pf_id=2&channel_id=5"))),
              static_cast<int>(game::server::ErrorCode::BadLogin));
    EXPECT_EQ(
        Code(Get("/User/Login" + SignedQuery("sid=token123&pf_id=2&channel_id=5", kNow, "pc-dev!Wrong1"))),
        static_cast<int>(game::server::ErrorCode::BadSignature));
}

TEST_F(ServerTest, CreatesAnOrderAndConfirmsItsPaymentWithThePayKey) {
    const std::string reply = Get(
        "/Pay/order" + SignedQuery("devOS=1&pf_id=2&channel_id=5&account_id=u1&itemId=gold_1&money=0.99"));
    ASSERT_EQ(reply.substr(0, 11), R"({"status":1)") << reply;
    // The other fields keep their defaults, which have to match the order just made: account u1
    // and amount 0.99.
    OrderCheck check;
    check.orderId = Json::parse(reply)["data"]["order_id"];
    ASSERT_FALSE(check.orderId.empty());

    struct Case {
        const char* what;
        OrderCheck check;
        const char* path;
        game::server::ErrorCode code;
    };
    // Copies the good check and changes one field, so a rejection can be put down to that field
    // alone.
    auto with = [&](auto change) {
        OrderCheck c = check;
        change(c);
        return c;
    };
    // Path /g/2 takes the test pay key and /g/3 the production one, so the unchanged check fails
    // on /g/3. The stale case is 400 s old, beyond the 300 s window.
    const Case rejected[] = {
        {"game key instead of pay key", with([](OrderCheck& c) { c.payKey = kKey; }),
         "/sdk/Pay/checkOrder/g/2", game::server::ErrorCode::BadSignature},
        {"test key on the production path", check, "/sdk/Pay/checkOrder/g/3",
         game::server::ErrorCode::BadSignature},
        {"other amount", with([](OrderCheck& c) { c.amount = "0.01"; }), "/sdk/Pay/checkOrder/g/2",
         game::server::ErrorCode::BadOrder},
        {"other account", with([](OrderCheck& c) { c.account = "u2"; }), "/sdk/Pay/checkOrder/g/2",
         game::server::ErrorCode::BadOrder},
        {"unknown order", with([](OrderCheck& c) { c.orderId = "PC0"; }), "/sdk/Pay/checkOrder/g/2",
         game::server::ErrorCode::BadOrder},
        {"stale", with([](OrderCheck& c) { c.time = std::to_string(kNow - 400); }), "/sdk/Pay/checkOrder/g/2",
         game::server::ErrorCode::StaleTime},
    };
    for (const Case& c : rejected)
        EXPECT_EQ(Code(Post(c.path, c.check.Form())), static_cast<int>(c.code)) << c.what;

    // The same order id went through refusals above, so a refused check must not use the order up.
    EXPECT_EQ(Post("/sdk/Pay/checkOrder/g/2", check.Form()).substr(0, 11), R"({"status":1)");
    // A missed order sent again at a later login is confirmed again.
    EXPECT_EQ(Post("/sdk/Pay/checkOrder/g/2", check.Form()).substr(0, 11), R"({"status":1)");
    EXPECT_NE(m_server->store().FindOrder(check.orderId)->confirmedAt, 0);

    const std::string production = Get(
        "/Pay/order" + SignedQuery("devOS=1&pf_id=2&channel_id=5&account_id=u1&itemId=gold_1&money=0.99"));
    // The copy keeps account and amount. With the production key the same server accepts on /g/3
    // what it refused there with the test key.
    OrderCheck p = check;
    p.orderId = Json::parse(production)["data"]["order_id"];
    p.payKey = kProductionPayKey;
    EXPECT_EQ(Post("/sdk/Pay/checkOrder/g/3", p.Form()).substr(0, 11), R"({"status":1)");
}

TEST_F(ServerTest, RefusesOversizedRequests) {
    // The 9000 characters are in the URL, hence 414; the 70 KiB (71,680 bytes) are in the body,
    // hence 413. The second request carries no signature, so its size is judged first.
    EXPECT_EQ(Get("/Api/GeneralClientServer/playerInfoReport" +
                  SignedQuery("userId=u1&info=" + std::string(9000, 'a'))),
              "HTTP 414");
    httplib::Params big{{"payChannelId", std::string(70 * 1024, 'x')}};
    EXPECT_EQ(Post("/sdk/Pay/checkOrder/g/2", big), "HTTP 413");
}

TEST_F(ServerTest, FailsOnRequestThroughTheControlEndpoint) {
    // Each attempt is a report of its own (a later outTime), not a repeat of the one before.
    int attempt = 0;
    auto next = [&] {
        return Get("/Api/GeneralClientServer/loginStepLog" +
                   SignedQuery(kLoginStep + std::to_string(++attempt)));
    };
    EXPECT_EQ(Post("/__test/control", {{"fail_every", "2"}}), R"({"status":1})");
    EXPECT_EQ(next(), R"({"status":1})");
    EXPECT_EQ(next(), "HTTP 503");
    EXPECT_EQ(next(), R"({"status":1})");
    EXPECT_EQ(next(), "HTTP 503");
    // The control endpoint must keep answering while the server is down, or down could not be
    // switched off again.
    EXPECT_EQ(Post("/__test/control", {{"fail_every", "0"}, {"down", "1"}}), R"({"status":1})");
    EXPECT_EQ(next(), "HTTP 503");
    EXPECT_EQ(Post("/__test/control", {{"down", "0"}}), R"({"status":1})");
    EXPECT_EQ(next(), R"({"status":1})");
    // Attempts 1, 3 and 6 got through; the three answered with 503 (2, 4 and 5) left no report.
    EXPECT_EQ(m_server->store().Reports("loginStepLog").size(), 3u);
    const std::string list = Get("/__test/reports?endpoint=loginStepLog");
    ASSERT_EQ(list.rfind("[", 0), 0u) << list;
    const Json listed = Json::parse(list);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0]["params"]["devVer"], "Debian 12");
}

TEST(ServerControl, IsNotServedUnlessAskedFor) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("pc-server-nocontrol-" + std::to_string(::getpid()));
    game::server::ServerOptions options;
    options.db = dir / "server.db";
    options.config = DevelopmentConfig();
    {
        // The inner scope ends the server before remove_all deletes the directory with its
        // database.
        GameServer server(options);
        server.Start();
        httplib::Client client("127.0.0.1", server.port());
        auto res = client.Post("/__test/control", httplib::Params{{"down", "1"}});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
