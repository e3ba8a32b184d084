/*
 * Walks the scene's objects once and reports layout faults as test expectations, so one bad widget
 * does not stop the check of the rest. Texts are held to the whole screen and pressable widgets to
 * the smaller safe area, to being on top and to not overlapping.
 */
#include "tests/game/support/screen_layout.h"

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_input.h"

#include <gtest/gtest.h>

namespace gametest {

// The origin is bottom left, so y starts at the bottom margin: 1080 x 2400 at scale 1 gives x 20,
// y 50, width 1040 and height 2260.
engine::Rect SafeArea(int width, int height, float canvasScale) {
    return {kSideMargin * canvasScale, kBottomMargin * canvasScale,
            static_cast<float>(width) - 2 * kSideMargin * canvasScale,
            static_cast<float>(height) - (kTopMargin + kBottomMargin) * canvasScale};
}

// With a left limit of 20, an x of 19.6 passes and 19.4 fails.
bool Inside(const engine::Rect& r, const engine::Rect& area) {
    return r.x >= area.x - 0.5f && r.y >= area.y - 0.5f && r.x + r.width <= area.x + area.width + 0.5f &&
           r.y + r.height <= area.y + area.height + 0.5f;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::vector<std::pair<std::string, engine::Rect>>
CheckScreenLayout(int width, int height, const std::function<bool(engine::GameObject&)>& pressable) {
    // The scene must already have its "Canvas" object with a Canvas component.
    const float scale = engine::GameObject::Find("Canvas")->GetComponent<engine::Canvas>()->scaleFactor();
    const engine::Rect safe = SafeArea(width, height, scale);
    const engine::Rect whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const engine::EventSystem& events = engine::EventSystem::Current();
    std::vector<std::pair<std::string, engine::Rect>> pressed;
    engine::World::Current().ForEachObject([&](engine::GameObject* obj) {
        if (!obj->activeInHierarchy()) return;
        auto* rt = obj->GetComponent<engine::RectTransform>();
        if (!rt) return;
        const engine::Rect r = rt->ScreenRect();
        // Empty texts are skipped. This comes before the pressable test, so plain labels are
        // checked too.
        if (const auto* text = obj->GetComponent<engine::Text>(); text && !text->text.empty()) {
            EXPECT_TRUE(Inside(r, whole)) << obj->Path() << " runs off the screen";
        }
        if (!pressable(*obj)) return;
        EXPECT_TRUE(Inside(r, safe)) << obj->Path() << " is not clear of the screen's edges";
        const engine::GameObject* top = events.ObjectAt(engine::ScreenCentreOf(*obj));
        // The topmost object may be a descendant of the widget, such as a button's label, and
        // still counts as the widget.
        EXPECT_TRUE(top && top->transform().IsChildOf(&obj->transform()))
            << obj->Path() << " is covered by " << (top ? top->Path() : "nothing");
        // Comparing with the earlier widgets only is enough to meet each pair once.
        for (const auto& [other, rect] : pressed)
            EXPECT_FALSE(Overlap(r, rect)) << obj->Path() << " overlaps " << other;
        pressed.emplace_back(obj->Path(), r);
    });
    return pressed;
}

} // namespace gametest
