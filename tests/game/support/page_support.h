#pragma once
// Helpers of the page tests: the game scene's pages by path, and the two ends of a run.
//
//     LevelFixture level;
//     level.RunUntilPlaying();
//     gametest::WinRun(level);                          // the result page is open
//     EXPECT_TRUE(gametest::Shown("OverView/btnNext"));
//     EXPECT_TRUE(engine::ClickUI(level.app(), gametest::kActive + "OverView/btnNext"));

#include "tests/game/support/level_fixture.h"

#include "game/core/event_enums.h"

#include <string>
#include <string_view>
#include <vector>

namespace gametest {

/// The game scene's layer of ordinary pages, and of the no-network dialog.
inline const std::string kActive = "Canvas/UIActive/";
inline const std::string kFirst = "Canvas/UIFirst/";

/// The object at `path` below the active layer ("GameView/m_Game/btnBanana"), or a whole path
/// from a root ("Canvas/UIFirst/NoNetPanel"); fails the test when there is none.
engine::GameObject& PageObject(const std::string& path);
/// Whether the object at `path` exists and is shown.
bool Shown(const std::string& path);
/// The text of the Text at `path`.
std::string TextAt(const std::string& path);
/// How many objects named `name` are below the root object `root` ("Canvas").
int CountNamed(const std::string& root, std::string_view name);

/// Puts the climber on the win line and runs until the run's result event (1.5 s later).
void WinRun(LevelFixture& level);
/// Takes the last life as an obstacle's hit does and runs until the continue offer opens.
void LoseRun(LevelFixture& level);
/// The login steps sent since event number `from`, in order.
std::vector<game::LoginType> Logins(const GameApp& game, size_t from = 0);

} // namespace gametest
