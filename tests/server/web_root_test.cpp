// The development server serving the browser build beside its API (scripts/play web).

#include "server/game_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Runs a real server on this machine with a small page folder as its web root, and asks it over
// HTTP as a browser would.
class WebRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("pc-web-root-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "page");
        std::ofstream(m_dir / "page" / "index.html") << "<!doctype html>page";
        std::ofstream(m_dir / "page" / "pillarclimb.wasm") << "\0asm";
        // Lies one level above the web root, exactly where a path with ".." would lead if it were
        // followed.
        std::ofstream(m_dir / "secret.txt") << "not for the page";
        game::server::ServerOptions options;
        options.db = m_dir / "server.db";
        options.config =
            game::NetConfig::Load(std::filesystem::path(PILLAR_SOURCE_DIR) / "config/pillarclimb.toml");
        options.webRoot = m_dir / "page";
        m_server = std::make_unique<game::server::GameServer>(options);
        m_server->Start();
        // The port is asked of the server once it has started, since the options above name none.
        m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->port());
    }
    void TearDown() override {
        // The client goes before the server it talks to, and the folder last, because the server's
        // database lies in it.
        m_client.reset();
        m_server.reset();
        std::filesystem::remove_all(m_dir);
    }

    std::filesystem::path m_dir;
    std::unique_ptr<game::server::GameServer> m_server;
    std::unique_ptr<httplib::Client> m_client;
};

// The page, the wasm file and the API answer on the same port. The wasm file is checked for its
// type, which browsers require for streaming compilation.
TEST_F(WebRootTest, ServesThePageAndItsWasmBesideTheApi) {
    auto page = m_client->Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "<!doctype html>page");
    auto wasm = m_client->Get("/pillarclimb.wasm");
    ASSERT_TRUE(wasm);
    EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
    auto api = m_client->Get("/User/Login");
    ASSERT_TRUE(api);
    EXPECT_EQ(api->status, 200); // the API's own answer (a rejection), not a file
    EXPECT_NE(api->body.find("status"), std::string::npos);
}

// Tries the parent folder plainly, with its dots percent-encoded, and by way of a subfolder. Each
// must get a real 404 answer, not a dropped connection, and no part of the file's text.
TEST_F(WebRootTest, ServesNothingOutsideTheFolder) {
    for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/page/../../secret.txt"}) {
        auto res = m_client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
        EXPECT_EQ(res->body.find("not for the page"), std::string::npos) << path;
    }
}

// The constructor itself must throw, before any Start.
TEST(WebRoot, AMissingFolderIsAnError) {
    game::server::ServerOptions options;
    options.db = std::filesystem::temp_directory_path() /
                 ("pc-web-root-missing-" + std::to_string(::getpid()) + ".db");
    options.webRoot = "/nonexistent/pillarclimb-page";
    EXPECT_THROW(game::server::GameServer{options}, std::runtime_error);
    // The database may have been created before the throw; remove does nothing if it was not.
    std::filesystem::remove(options.db);
}

} // namespace
