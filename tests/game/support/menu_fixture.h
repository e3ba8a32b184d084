#pragma once
// The menu scene, headless: the real "MainMenu" and its page over a level fixture that has not
// loaded the game scene, so that "play" leads into the real game. The network component the menu
// makes talks to servers that refuse every connection (port 1 of loopback): nothing a test does
// reaches a server that happens to run on the machine.
//
//     MenuFixture menu;                         // fresh data, the menu open
//     EXPECT_TRUE(menu.Click("menu/btnPlay"));  // a part of "MenuView", by its path
//     menu.RunFor(0.2);
//     EXPECT_TRUE(gametest::Shown("MenuView/imgProp"));

#include "tests/game/support/level_fixture.h"
#include "tests/support/refusing_servers.h"

#include <string>

namespace gametest {

/// Paths below the menu page, and of the quit dialog.
inline const std::string kMenu = "Canvas/UIActive/MenuView/";
inline const std::string kQuit = "Canvas/UIActive/QuitUIPage/";

struct MenuOptions {
    LevelOptions level{};
    /// Open the menu in the constructor.
    bool open = true;
};

class MenuFixture {
public:
    explicit MenuFixture(MenuOptions options = {});

    /// Makes the level fixture's lives, props, level and hero current and loads "MainMenu".
    void Open();
    /// Clicks the part `path` of the menu page ("menu/btnPlay"), or a whole path from a root.
    bool Click(const std::string& path);
    /// Presses the back key in the next frame and runs it and the one after, in which a page the
    /// key opened starts.
    void Back();
    void RunFor(double seconds) { m_level.RunFor(seconds); }

    LevelFixture& level() { return m_level; }
    GameApp& game() { return m_level.game(); }
    engine::HeadlessApp& app() { return m_level.app(); }

private:
    testfiles::RefusingServers m_servers; // before the game: the network reads it when made
    LevelFixture m_level;
};

} // namespace gametest
