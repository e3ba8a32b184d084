// The engine's web requests against a scripted server on loopback: replies, HTTP errors, transport
// failures, time-outs, form posts, and routines that await a request.

#include "tests/e2e/e2e_support.h"
#include "tests/game/support/game_app.h"

#include "game/net/net_work.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/net/web_client.h"
#include "engine/net/web_request.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <optional>
#include <thread>

using engine::WebRequest;

namespace {

// Each test that needs an answer starts a server on its own thread, then steps the app's frames
// from the test thread until the request reports that it is done. The path asked for picks the
// reply: plain text, a 500, a late answer, an echo of a posted form, or a redirect to a counting
// page that shows whether it was followed. The server has to be built before a URL is, because its
// port is known only after the bind. One test needs no server and checks addresses that cannot
// answer.
class ScriptedServer {
public:
    ScriptedServer() {
        http.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        http.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        http.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // At 1.5 s this is well past the 300 ms limit that the time-out test sets.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        // A redirect that would carry the whole signed URL on to another place.
        http.Get("/moved", [this](const httplib::Request& req, httplib::Response& res) {
            res.status = 302;
            // Passes on everything after the question mark, so "/moved?data=x&sign=abc" points to
            // "/stolen?data=x&sign=abc".
            res.set_header("Location", Url("/stolen?" + req.target.substr(req.target.find('?') + 1)));
            res.set_content("moved", "text/plain");
        });
        http.Get("/stolen", [this](const httplib::Request&, httplib::Response& res) {
            ++stolen;
            res.set_content(R"({"status":1})", "application/json");
        });
        http.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            // Sends back the content type and the raw body joined by "|", so that one string
            // comparison checks both.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        // The system picks a free port, so runs side by side do not collide. Binding before the
        // thread starts means the port is set before a handler or a test builds a URL from it.
        port = http.bind_to_any_port("127.0.0.1");
        // Listening blocks until stop() is called, hence the separate thread. The loop below holds
        // the constructor until the server is running, so a test's first request cannot come too
        // early.
        thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ScriptedServer() {
        // Stopping comes first because it ends the listening call; a join before it would wait for
        // ever. The join cannot be left out either, since destroying a joinable std::thread
        // terminates the program.
        http.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server http;
    std::thread thread;
    int port = 0;
    // Counted on a server thread and read on the test's thread, hence atomic.
    std::atomic<int> stolen{0};
};

TEST(WebRequest, GetsTheReplyTextAndStatus) {
    ScriptedServer server;
    engine::HeadlessApp app;
    WebRequest ok = WebRequest::Get(server.Url("/text"));
    WebRequest fail = WebRequest::Get(server.Url("/fail"));
    ASSERT_TRUE(e2etest::RunUntil(app, [&] { return ok.isDone() && fail.isDone(); }));
    EXPECT_FALSE(ok.failed());
    EXPECT_EQ(ok.responseCode(), 200);
    EXPECT_EQ(ok.text(), "hello");
    // A reply with status 500 is an HTTP error and not a network error: the server did answer, so
    // the status and the body stay readable.
    EXPECT_TRUE(fail.isHttpError());
    EXPECT_FALSE(fail.isNetworkError());
    EXPECT_EQ(fail.responseCode(), 500);
    EXPECT_EQ(fail.text(), "broken");
    EXPECT_NE(fail.error().find("500"), std::string::npos);
}

TEST(WebRequest, ARedirectIsAFailedRequestAndIsNotFollowed) {
    ScriptedServer server;
    engine::HeadlessApp app;
    WebRequest moved = WebRequest::Get(server.Url("/moved?data=sid%3dtoken&sign=abc"));
    ASSERT_TRUE(e2etest::RunUntil(app, [&] { return moved.isDone(); }));
    EXPECT_TRUE(moved.failed());
    EXPECT_TRUE(moved.isHttpError());
    EXPECT_EQ(moved.responseCode(), 302);
    EXPECT_NE(moved.error().find("not followed"), std::string::npos) << moved.error();
    // More frames run after the request is done, so that a follow-up sent late would still be
    // counted before the check.
    e2etest::RunFor(app, 0.1);
    EXPECT_EQ(server.stolen, 0);
}

TEST(WebRequest, NetWorkHandsARedirectItsCallbackAsAFailure) {
    ScriptedServer server;
    gametest::GameApp game;
    std::optional<std::string> reply;
    game::NetWork::Instance().PostUrl(server.Url("/moved?data=x&sign=abc"), "",
                                      [&](const std::string& r) { reply = r; });
    ASSERT_TRUE(e2etest::RunUntil(game.app(), [&] { return reply.has_value(); }));
    // The callback gets the fixed failure text, not the redirect's own body "moved".
    EXPECT_EQ(*reply, game::NetWork::kGetFailureText);
    EXPECT_EQ(server.stolen, 0);
}

TEST(WebRequest, ANoAnswerIsANetworkError) {
    engine::HeadlessApp app;
    WebRequest refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(e2etest::FreePort()) + "/x");
    // A scheme other than http must fail like a dead connection and hand back no text from the
    // file it names.
    WebRequest badScheme = WebRequest::Get("file:///etc/passwd");
    ASSERT_TRUE(e2etest::RunUntil(app, [&] { return refused.isDone() && badScheme.isDone(); }));
    EXPECT_TRUE(refused.isNetworkError());
    EXPECT_FALSE(refused.error().empty());
    EXPECT_TRUE(badScheme.isNetworkError());
    EXPECT_TRUE(badScheme.text().empty());
}

TEST(WebRequest, AServerThatDoesNotAnswerInTimeFails) {
    ScriptedServer server;
    engine::HeadlessApp app;
    auto& client = engine::WebClient::Current();
    // The defaults, 10 s to connect and 30 s in all, are checked before the next line shortens one
    // of them.
    EXPECT_EQ(client.connectTimeout, std::chrono::milliseconds(10'000));
    EXPECT_EQ(client.totalTimeout, std::chrono::milliseconds(30'000));
    client.totalTimeout = std::chrono::milliseconds(300);
    WebRequest slow = WebRequest::Get(server.Url("/slow"));
    ASSERT_TRUE(e2etest::RunUntil(
        app, [&] { return slow.isDone(); }, 5));
    EXPECT_TRUE(slow.isNetworkError());
    // Leaving out the first letter lets both "Timed out" and "timed out" match.
    EXPECT_NE(slow.error().find("imed out"), std::string::npos) << slow.error();
}

TEST(WebRequest, PostsAFormAsUrlEncodedUtf8) {
    ScriptedServer server;
    engine::HeadlessApp app;
    WebRequest post = WebRequest::PostForm(
        server.Url("/form"), {{"accountName", "u 1"}, {"sign", "a&b=c"}, {"name", "\xE4\xBD\xA0"}});
    ASSERT_TRUE(e2etest::RunUntil(app, [&] { return post.isDone(); }));
    // A space becomes %20 and not "+", "&" and "=" inside a value are escaped so they cannot split
    // the fields, and the three UTF-8 bytes of the name are escaped one by one. The fields keep
    // the order they were given in.
    EXPECT_EQ(post.text(),
              "application/x-www-form-urlencoded|accountName=u%201&sign=a%26b%3Dc&name=%E4%BD%A0");
}

struct Awaited {
    std::string text;
    int64_t resumedFrame = -1;
};

// The request is taken by value, so the coroutine keeps its own copy while it is suspended. The
// result is a plain pointer and has to outlive the routine.
engine::Routine AwaitRequest(WebRequest request, Awaited* out) {
    const WebRequest& done = co_await request;
    out->text = done.text();
    out->resumedFrame = engine::Engine::Current().clock().frameCount();
}

TEST(WebRequest, ARoutineResumesInTheFrameItsTransferFinished) {
    ScriptedServer server;
    engine::HeadlessApp app;
    Awaited result;
    WebRequest request = WebRequest::Get(server.Url("/text"));
    const int64_t started = app.frame();
    app.engine().routines().Start(nullptr, AwaitRequest(request, &result));
    int64_t doneFrame = -1;
    ASSERT_TRUE(e2etest::RunUntil(app, [&] {
        // Notes only the first frame in which the request is seen done. The routine must have
        // resumed in that same frame, not one later.
        if (request.isDone() && doneFrame < 0) doneFrame = app.frame();
        return result.resumedFrame >= 0;
    }));
    EXPECT_EQ(result.text, "hello");
    EXPECT_GT(result.resumedFrame, started);
    EXPECT_EQ(result.resumedFrame, doneFrame);
}

} // namespace
