// The login scene on phone screens of several shapes: its buttons (the terms toggle, its label and
// the logo's hidden one) lie inside the screen clear of the notch and the rounded corners, are the
// topmost widgets at their centres and overlap no other; its texts stay on the screen; the icon
// starts at the bar's left end.

#include "tests/e2e/login_session.h"

#include "game/net/login_scene.h"

#include "engine/object/game_object.h"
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

// Canvas units kept clear at the top (the notch) and at the bottom and sides (rounded corners).
constexpr float kTopMargin = 90, kBottomMargin = 50, kSideMargin = 20;

struct ScreenSize {
    int width, height;
};

bool Inside(const engine::Rect& r, const engine::Rect& area) {
    return r.x >= area.x - 0.5f && r.y >= area.y - 0.5f && r.x + r.width <= area.x + area.width + 0.5f &&
           r.y + r.height <= area.y + area.height + 0.5f;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class LoginLayout : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(LoginLayout, ButtonsAreOnTheScreenOnTopAndApartAndTextsOnTheScreen) {
    const ScreenSize screen = GetParam();
    e2etest::LoginSession s({}, {.screenWidth = screen.width, .screenHeight = screen.height});
    s.StartLogin();
    const float scale = engine::GameObject::Find("Canvas")->GetComponent<engine::Canvas>()->scaleFactor();
    const engine::Rect safe{kSideMargin * scale, kBottomMargin * scale,
                            static_cast<float>(screen.width) - 2 * kSideMargin * scale,
                            static_cast<float>(screen.height) - (kTopMargin + kBottomMargin) * scale};
    const engine::Rect whole{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    const engine::EventSystem& events = engine::EventSystem::Current();

    std::vector<std::pair<std::string, engine::Rect>> pressable;
    engine::World::Current().ForEachObject([&](engine::GameObject* obj) {
        if (!obj->activeInHierarchy()) return;
        auto* rt = obj->GetComponent<engine::RectTransform>();
        if (!rt) return;
        const engine::Rect r = rt->ScreenRect();
        if (const auto* text = obj->GetComponent<engine::Text>(); text && !text->text.empty())
            EXPECT_TRUE(Inside(r, whole)) << obj->Path() << " runs off the screen";
        if (!obj->GetComponent<engine::Button>() && !obj->GetComponent<engine::Toggle>()) return;
        EXPECT_TRUE(Inside(r, safe)) << obj->Path() << " is not clear of the screen's edges";
        const engine::GameObject* top = events.ObjectAt(engine::ScreenCentreOf(*obj));
        EXPECT_TRUE(top && top->transform().IsChildOf(&obj->transform()))
            << obj->Path() << " is covered by " << (top ? top->Path() : "nothing");
        for (const auto& [other, rect] : pressable)
            EXPECT_FALSE(Overlap(r, rect)) << obj->Path() << " overlaps " << other;
        pressable.emplace_back(obj->Path(), r);
    });
    EXPECT_EQ(pressable.size(), 3u) << "the logo, the toggle and its label";

    const game::LoginScene& scene = s.scene();
    const auto* bar =
        engine::GameObject::Find("Canvas/Loading/Slider")->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(scene.startPos.x, -bar->rect().width / 2);
    EXPECT_FLOAT_EQ(scene.endPos.x, bar->rect().width / 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, LoginLayout,
                         ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1080, 2400},
                                           ScreenSize{720, 1280}, ScreenSize{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
