// The login scene on phone screens of several shapes, in its first frame: its buttons (the terms
// toggle, its label and the logo's hidden one) lie inside the screen clear of the notch and the
// rounded corners, are the topmost widgets at their centres and overlap no other; its texts stay
// on the screen; the icon's way runs from one end of the bar to the other.

#include "tests/game/support/game_app.h"
#include "tests/game/support/screen_area.h"
#include "tests/support/refusing_servers.h"

#include "game/net/login_scene.h"

#include "engine/object/game_object.h"
#include "engine/object/scene_manager.h"
#include "engine/object/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_test_input.h"

#include <gtest/gtest.h>

namespace {

struct ScreenSize {
    int width, height;
};

class LoginLayout : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(LoginLayout, ButtonsAreOnTheScreenOnTopAndApartAndTextsOnTheScreen) {
    const ScreenSize screen = GetParam();
    testfiles::RefusingServers servers; // the read fails, three frames later: this is the first
    gametest::GameApp game({.screenWidth = screen.width, .screenHeight = screen.height});
    engine::SceneManager::LoadScene("Login");
    game->Step();
    const float scale = engine::GameObject::Find("Canvas")->GetComponent<engine::Canvas>()->scaleFactor();
    const engine::Rect safe = gametest::SafeArea(screen.width, screen.height, scale);
    const engine::Rect whole{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    const engine::EventSystem& events = engine::EventSystem::Current();

    std::vector<std::pair<std::string, engine::Rect>> pressable;
    engine::World::Current().ForEachObject([&](engine::GameObject* obj) {
        if (!obj->activeInHierarchy()) return;
        auto* rt = obj->GetComponent<engine::RectTransform>();
        if (!rt) return;
        const engine::Rect r = rt->ScreenRect();
        if (const auto* text = obj->GetComponent<engine::Text>(); text && !text->text.empty()) {
            EXPECT_TRUE(gametest::Inside(r, whole)) << obj->Path() << " runs off the screen";
        }
        if (!obj->GetComponent<engine::Button>() && !obj->GetComponent<engine::Toggle>()) return;
        EXPECT_TRUE(gametest::Inside(r, safe)) << obj->Path() << " is not clear of the screen's edges";
        const engine::GameObject* top = events.ObjectAt(engine::ScreenCentreOf(*obj));
        EXPECT_TRUE(top && top->transform().IsChildOf(&obj->transform()))
            << obj->Path() << " is covered by " << (top ? top->Path() : "nothing");
        for (const auto& [other, rect] : pressable)
            EXPECT_FALSE(gametest::Overlap(r, rect)) << obj->Path() << " overlaps " << other;
        pressable.emplace_back(obj->Path(), r);
    });
    EXPECT_EQ(pressable.size(), 3u) << "the logo, the toggle and its label";

    const auto* scene = engine::GameObject::Find("Login")->GetComponent<game::LoginScene>();
    const auto* bar =
        engine::GameObject::Find("Canvas/Loading/Slider")->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(scene->startPos.x, -bar->rect().width / 2);
    EXPECT_FLOAT_EQ(scene->endPos.x, bar->rect().width / 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, LoginLayout,
                         ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1080, 2400},
                                           ScreenSize{720, 1280}, ScreenSize{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
