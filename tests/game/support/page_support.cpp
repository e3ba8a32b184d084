/*
 * Finds page objects by path and drives a run to its win or its loss. The lookups share Find but
 * differ on a missing object: PageObject and TextAt throw, while Shown answers false. WinRun and
 * LoseRun change the world and then step the app until the count of a result event rises.
 */
#include "tests/game/support/page_support.h"

#include "game/core/event_args.h"
#include "game/world/climb_manager.h"

#include "engine/object/game_object.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace gametest {

namespace {
engine::GameObject* Find(const std::string& path) {
    // The path as given wins; the active layer is tried only when that finds nothing.
    if (engine::GameObject* whole = engine::GameObject::Find(path)) return whole;
    return engine::GameObject::Find(kActive + path);
}

// Counts at every depth but leaves out the starting object itself, and does not ask whether a
// child is active.
int CountBelow(const engine::Transform& t, std::string_view name) {
    int n = 0;
    for (const engine::Transform* child : t.children())
        n += (child->gameObject()->name() == name) + CountBelow(*child, name);
    return n;
}
} // namespace

engine::GameObject& PageObject(const std::string& path) {
    engine::GameObject* obj = Find(path);
    if (!obj) throw std::logic_error("no page object at " + path);
    return *obj;
}

bool Shown(const std::string& path) {
    const engine::GameObject* obj = Find(path);
    return obj && obj->activeInHierarchy();
}

std::string TextAt(const std::string& path) {
    const auto* text = PageObject(path).GetComponent<engine::Text>();
    if (!text) throw std::logic_error("no text at " + path);
    return text->text;
}

int CountNamed(const std::string& root, std::string_view name) {
    const engine::GameObject* obj = engine::GameObject::Find(root);
    return obj ? CountBelow(obj->transform(), name) : 0;
}

void WinRun(LevelFixture& level) {
    // The win line is 12 below GetCurHeight: a height of 40 puts the climber at 28.
    level.PlaceClimber(level.climb().GetCurHeight() - 12);
    auto& g = level.game();
    // A win may end in either event, so the two counts are summed and a rise in one is enough.
    const int before = g.CountEvents("GameOverShowView") + g.CountEvents("GameOverShowLuckyBox");
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(level.app().RunUntil(
        [&] { return g.CountEvents("GameOverShowView") + g.CountEvents("GameOverShowLuckyBox") > before; },
        3));
}

void LoseRun(LevelFixture& level) {
    level.climb().SetPlayerDiePos(level.climber()->transform().position());
    ASSERT_TRUE(level.climb().TryPlayerDie(1));
    auto& g = level.game();
    // Counted after the death, so the wait is for an offer raised by a later step.
    const int before = g.CountEvents("GameOverShowContinue");
    ASSERT_TRUE(level.app().RunUntil([&] { return g.CountEvents("GameOverShowContinue") > before; }, 3));
}

// `from` is an index into the list of all events, not of logins; one past the end gives an empty
// result.
std::vector<game::LoginType> Logins(const GameApp& game, size_t from) {
    std::vector<game::LoginType> out;
    for (size_t i = from; i < game.events().size(); ++i)
        if (game.events()[i].name == "LOGIN")
            out.push_back(game::PayloadCast<game::LoginArgs>(game.events()[i].payload, "LOGIN")->loginType);
    return out;
}

} // namespace gametest
