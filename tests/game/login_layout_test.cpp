// The login scene on phone screens of several shapes, in its first frame: its buttons (the terms
// toggle, its label and the logo's hidden one) lie inside the screen clear of the notch and the
// rounded corners, are the topmost widgets at their centres and overlap no other; its texts stay
// on the screen; the icon's way runs from one end of the bar to the other.

#include "tests/game/support/game_app.h"
#include "tests/game/support/screen_layout.h"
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
    const auto pressable =
        gametest::CheckScreenLayout(screen.width, screen.height, [](engine::GameObject& obj) {
            return obj.GetComponent<engine::Button>() || obj.GetComponent<engine::Toggle>();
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
