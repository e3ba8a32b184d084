#pragma once
// A server configuration whose servers refuse every connection (port 1 of loopback), made the
// game's configuration while it lives: what a test plays reaches no server that happens to run on
// the machine. `file()` is for a runner's --config.

#include "game/net/net_config.h"

#include <unistd.h>

#include <cstdint>

#include <filesystem>
#include <fstream>
#include <string>

namespace testfiles {

class RefusingServers {
public:
    RefusingServers() {
        std::ofstream out(m_file);
        out << "test = true\nport = 1\n";
        for (const char* env : {"test", "production"}) {
            const std::string api = "http://127.0.0.1:{port}/Api/";
            out << "[servers." << env << "]\nurl = \"" << api << "\"\nurlinfo = \"" << api << "\"\n"
                << "url_Verify_Login = \"http://127.0.0.1:{port}/User/Login\"\n"
                << "url_order = \"http://127.0.0.1:{port}/Pay/order\"\n"
                << "url_Pay = \"http://127.0.0.1:{port}/sdk/Pay/checkOrder/g/" << (env[0] == 't' ? 2 : 3)
                << "\"\nkey = \"Refused" << env[0] << "Key1\"\npay_key = \"" << std::string(31, 'R') << env[0]
                << "\"\n";
        }
        out.close();
        game::NetConfig::SetFile(m_file);
    }
    ~RefusingServers() {
        game::NetConfig::SetFile({});
        std::error_code ec;
        std::filesystem::remove(m_file, ec);
    }
    RefusingServers(const RefusingServers&) = delete;
    RefusingServers& operator=(const RefusingServers&) = delete;

    const std::filesystem::path& file() const { return m_file; }

private:
    std::filesystem::path m_file = std::filesystem::temp_directory_path() /
                                   ("pillar-refused-" + std::to_string(::getpid()) + "-" +
                                    std::to_string(reinterpret_cast<uintptr_t>(this)) + ".toml");
};

} // namespace testfiles
