// What a connection can cost the development server: bodies bounded however they are framed, and
// idle connections that neither stall other requests nor stay open for ever.

#include "server_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace servertest;

constexpr const char* kCheckOrder = "/sdk/Pay/checkOrder/g/2";

std::string Head(const std::string& path, const std::string& headers) {
    // The final \r\n is the empty line that ends the headers, so a body can be appended directly.
    // "Connection: close" lets Exchange return when the answer is complete instead of waiting out
    // its time.
    return "POST " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
           "Content-Type: application/x-www-form-urlencoded\r\n" + headers + "\r\n";
}

std::string Chunked(size_t bytes) {
    const std::string chunk(16 * 1024, 'a');
    std::string body;
    // 4000 is the chunk size in hexadecimal, 16384 bytes, and must change along with the chunk.
    // Only whole chunks are sent, so Chunked(1024) carries 16 KiB and Chunked(256 * 1024) sixteen
    // chunks.
    for (size_t sent = 0; sent < bytes; sent += chunk.size()) body += "4000\r\n" + chunk + "\r\n";
    // A chunk of size zero ends the body.
    return body + "0\r\n\r\n";
}

std::string Status(const std::string& answer) {
    // Without a line end, find gives npos and the whole answer is returned, so a missing reply
    // shows up as an empty status.
    return answer.substr(0, answer.find("\r\n"));
}

TEST_F(ServerTest, RefusesBodiesPastTheLimitHoweverTheyAreSent) {
    const int port = m_server->port();
    struct Case {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        {"chunked form past 64 KiB",
         Head(kCheckOrder, "Transfer-Encoding: chunked\r\n") + Chunked(256 * 1024),
         "HTTP/1.1 413 Payload Too Large"},
        {"stated length past 64 KiB", Head(kCheckOrder, "Content-Length: 70000\r\n"),
         "HTTP/1.1 413 Payload Too Large"},
        {"chunked body where none is read",
         Head("/__test/control", "Transfer-Encoding: chunked\r\n") + Chunked(1024),
         "HTTP/1.1 411 Length Required"},
        {"chunked body to a path that does not exist",
         Head("/nowhere", "Transfer-Encoding: chunked\r\n") + Chunked(1024), "HTTP/1.1 411 Length Required"},
        {"body that runs until the connection closes", Head("/nowhere", "") + std::string(1024, 'a'),
         "HTTP/1.1 411 Length Required"},
        {"compressed body, which would be expanded",
         Head(kCheckOrder, "Content-Encoding: gzip\r\nContent-Length: 4\r\n") + "abcd",
         "HTTP/1.1 415 Unsupported Media Type"},
        {"two lengths", Head(kCheckOrder, "Content-Length: 1\r\nContent-Length: 2\r\n") + "ab",
         "HTTP/1.1 400 Bad Request"},
        {"another transfer coding", Head(kCheckOrder, "Transfer-Encoding: gzip, chunked\r\n") + Chunked(1024),
         "HTTP/1.1 501 Not Implemented"},
    };
    // Each case gets its own connection. The one with a stated length of 70000 sends no body at
    // all, so it must be refused on its headers alone.
    for (const Case& c : cases) EXPECT_EQ(Status(Exchange(port, c.request)), c.status) << c.what;
    // The server still answers ordinary requests after all the refusals.
    EXPECT_EQ(Get("/"), "pillarclimb-server\n");
}

TEST_F(ServerTest, TakesAnOrderCheckFormUpToTheDocumentedLimitSizedOrChunked) {
    // 10 KiB and a chunked form within 64 KiB are read, and answered for what they say.
    const std::string form = "payChannelId=" + std::string(10 * 1024, 'x');
    // The form is 13 + 10240 = 10253 bytes long, and the stated length has to match it exactly.
    const std::string sized =
        Exchange(m_server->port(),
                 Head(kCheckOrder, "Content-Length: " + std::to_string(form.size()) + "\r\n") + form);
    EXPECT_EQ(Status(sized), "HTTP/1.1 200 OK");
    // An error code in a 200 reply shows that the body was read and judged by its members, not
    // turned away for its size.
    EXPECT_NE(sized.find(R"({"status":0,"errorcode":1001)"), std::string::npos) << sized;
    const std::string chunked =
        Exchange(m_server->port(), Head(kCheckOrder, "Transfer-Encoding: chunked\r\n") + Chunked(32 * 1024));
    EXPECT_EQ(Status(chunked), "HTTP/1.1 200 OK");
    EXPECT_NE(chunked.find(R"({"status":0,"errorcode":1001)"), std::string::npos) << chunked;
}

TEST_F(ServerTest, AnswersPromptlyWhileTwoHundredIdleConnectionsAreOpen) {
    // The vector keeps the connections open to the end of the test. It holds pointers because an
    // IdleConnection can be neither copied nor moved.
    std::vector<std::unique_ptr<IdleConnection>> idle;
    for (int i = 0; i < 200; ++i) idle.push_back(std::make_unique<IdleConnection>(m_server->port()));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Get(kLoginStepPath + SignedQuery(kLoginStep)), R"({"status":1})");
    // Without a thread of its own the request would wait seconds behind them (their read time-out).
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
}

TEST_F(ServerTest, ClosesAConnectionThatStaysIdle) {
    game::server::ServerOptions options;
    // One second each, so that the waits of three seconds below leave room for a slow machine.
    options.readTimeoutSeconds = 1;
    options.keepAliveSeconds = 1;
    StartServer(options);
    // The port is asked for again, since StartServer has put a new server in place.
    IdleConnection silent(m_server->port());
    EXPECT_TRUE(silent.ClosedByServer(3.0));
    // One that stops in the middle of its request is closed too.
    IdleConnection slow(m_server->port());
    // The empty line that would end the headers is missing, so the server is left waiting for the
    // rest.
    slow.Send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    EXPECT_TRUE(slow.ClosedByServer(3.0));
}

} // namespace
