#include "tests/game/support/menu_fixture.h"

#include "game/net/net_config.h"

#include "engine/ui/ui_test_input.h"

#include <unistd.h>

#include <fstream>

namespace gametest {

namespace {

std::filesystem::path WriteRefusingConfig() {
    const auto file =
        std::filesystem::temp_directory_path() / ("pillar-menu-" + std::to_string(::getpid()) + ".toml");
    std::ofstream out(file);
    out << R"(test = true
port = 1
[servers.test]
url = "http://127.0.0.1:{port}/Api/"
urlinfo = "http://127.0.0.1:{port}/Api/"
url_Verify_Login = "http://127.0.0.1:{port}/User/Login"
url_order = "http://127.0.0.1:{port}/Pay/order"
url_Pay = "http://127.0.0.1:{port}/sdk/Pay/checkOrder/g/2"
key = "MenuTestKey1"
pay_key = "MenuTestPayKey0123456789abcdefgh"
[servers.production]
url = "http://127.0.0.1:{port}/Api/"
urlinfo = "http://127.0.0.1:{port}/Api/"
url_Verify_Login = "http://127.0.0.1:{port}/User/Login"
url_order = "http://127.0.0.1:{port}/Pay/order"
url_Pay = "http://127.0.0.1:{port}/sdk/Pay/checkOrder/g/3"
key = "MenuProdKey2"
pay_key = "MenuProdPayKey9876543210zyxwvuts"
)";
    game::NetConfig::SetFile(file);
    return file;
}

LevelOptions NotLoaded(LevelOptions o) {
    o.load = false;
    return o;
}

} // namespace

MenuFixture::MenuFixture(MenuOptions options)
    : m_config(WriteRefusingConfig()), m_level(NotLoaded(options.level)) {
    if (options.open) Open();
}

MenuFixture::~MenuFixture() {
    game::NetConfig::SetFile({});
    std::error_code ec;
    std::filesystem::remove(m_config, ec);
}

void MenuFixture::Open() {
    m_level.Prepare();
    app().LoadScene("MainMenu");
}

bool MenuFixture::Click(const std::string& path) {
    const bool whole = path.rfind("Canvas/", 0) == 0;
    return engine::ClickUI(app(), whole ? path : kMenu + path);
}

void MenuFixture::Back() {
    app().backend().Schedule({app().realTime(), engine::ScriptedInput::Kind::Back});
    app().Step(2);
}

} // namespace gametest
