/*
 * Opens the main menu over a level fixture that is kept from loading its own scene, with the
 * models prepared before the menu loads.
 */
#include "tests/game/support/menu_fixture.h"

#include "engine/ui/ui_test_input.h"

namespace gametest {

namespace {

LevelOptions NotLoaded(LevelOptions o) {
    o.load = false;
    return o;
}

} // namespace

MenuFixture::MenuFixture(MenuOptions options) : m_level(NotLoaded(options.level)) {
    if (options.open) Open();
}

void MenuFixture::Open() {
    m_level.Prepare();
    app().LoadScene("MainMenu");
}

bool MenuFixture::Click(const std::string& path) {
    // Only a path starting with "Canvas/" is taken as it is; "menu/btnPlay" gets kMenu in front.
    const bool whole = path.rfind("Canvas/", 0) == 0;
    return engine::ClickUI(app(), whole ? path : kMenu + path);
}

void MenuFixture::Back() {
    app().backend().Schedule({app().realTime(), engine::ScriptedInput::Kind::Back});
    app().Step(2);
}

} // namespace gametest
