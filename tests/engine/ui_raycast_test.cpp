// Which widget is on top: sibling order inside a canvas, sorting order between canvases, and what
// does not count (hidden, disabled, not a raycast target). Drawing follows the same order.

#include "ui_support.h"

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_draw_list.h"

#include <fmt/format.h>

using engine::GameObject;
using engine::PointerEventData;
using engine::RaycastResult;
using enginetest::CanvasJson;
using enginetest::UiScene;

namespace {

// Builds the JSON of one image widget. Anchors and pivot are all zero, so x and y place its
// bottom-left corner relative to the parent's, and w and h are its full size. The extra text is
// pasted straight after the Image type, so it has to begin with a comma; children has to be a
// complete JSON list.
std::string Box(const char* name, int x, int y, int w, int h, const char* extra = "",
                const char* children = "[]") {
    return fmt::format(R"({{"name": "{}", "components": [
        {{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [{}, {}], "sizeDelta": [{}, {}]}},
        {{"type": "Image"{}}}], "children": {}}})",
                       name, x, y, w, h, extra, children);
}

// Three layers like a scene's: pages stack under UIActive, dialogs go under UIFirst.
std::string Layers() {
    // In canvas units Page2 covers 100 to 600 on both axes and Inner, placed relative to Page2,
    // covers 200 to 300. Page1 and Ghost fill the whole canvas.
    const std::string active =
        "[" + Box("Page1", 0, 0, 1080, 1920) + "," +
        Box("Page2", 100, 100, 500, 500, "", ("[" + Box("Inner", 100, 100, 100, 100) + "]").c_str()) + "," +
        Box("Ghost", 0, 0, 1080, 1920, R"(, "raycastTarget": false)") + "]";
    // Dialog covers 400 to 800 on both axes. Its parent UIFirst has no size, yet Dialog can be
    // hit: a parent's rectangle does not limit its children.
    const std::string first = "[" + Box("Dialog", 400, 400, 400, 400) + "]";
    return "[" + Box("UIHide", 0, 0, 0, 0) + "," +
           Box("UIActive", 0, 0, 1080, 1920, R"(, "color": [1, 1, 1, 0])", active.c_str()) + "," +
           Box("UIFirst", 0, 0, 0, 0, R"(, "raycastTarget": false)", first.c_str()) + "]";
}

// Asks the raycaster of the object named Canvas directly, without the event system, and returns
// the names front to back.
std::vector<std::string> HitNames(UiScene& ui, engine::Vector2 at) {
    std::vector<RaycastResult> hits;
    ui.Find("Canvas")->GetComponent<engine::GraphicRaycaster>()->Raycast(PointerEventData{at}, hits);
    std::vector<std::string> names;
    for (const RaycastResult& r : hits) names.push_back(r.gameObject->name());
    return names;
}

TEST(GraphicRaycast, LaterSiblingsAndChildrenAreOnTop) {
    // The screen has the scaler's reference size, 1080 by 1920, so the scale is 1 and the test
    // points can be read as canvas units.
    UiScene ui("[" + CanvasJson("Canvas", 1, Layers()) + "]");
    using V = std::vector<std::string>;
    // Ghost is a later sibling that covers this point too, but it is not a raycast target and so
    // is missing from the list.
    EXPECT_EQ(HitNames(ui, {250, 250}), (V{"Inner", "Page2", "Page1", "UIActive"}));
    EXPECT_EQ(HitNames(ui, {500, 500}), (V{"Dialog", "Page2", "Page1", "UIActive"}));
    EXPECT_EQ(HitNames(ui, {1000, 1800}), (V{"Page1", "UIActive"}));
    // Bringing a page to the front changes the order at once.
    ui.Find("Canvas/UIActive/Page1")->transform().SetAsLastSibling();
    // Page1 now follows Page2 among the siblings, so it comes ahead of Page2's child Inner as
    // well.
    EXPECT_EQ(HitNames(ui, {250, 250}), (V{"Page1", "Inner", "Page2", "UIActive"}));
}

TEST(GraphicRaycast, HiddenDisabledAndNonTargetWidgetsAreNotHit) {
    UiScene ui("[" + CanvasJson("Canvas", 1, Layers()) + "]");
    using V = std::vector<std::string>;
    ui.Find("Canvas/UIFirst/Dialog")->SetActive(false);
    ui.Find("Canvas/UIActive/Page2")->GetComponent<engine::Image>()->SetEnabled(false);
    ui.Find("Canvas/UIActive/Page1")->GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_EQ(HitNames(ui, {500, 500}), (V{"UIActive"}));
    // Disabling Page2's Image takes out that one widget only; its child Inner is still hit.
    EXPECT_EQ(HitNames(ui, {250, 250}), (V{"Inner", "UIActive"}));
    // A transparent widget still takes presses.
    EXPECT_EQ(HitNames(ui, {10, 10}), (V{"UIActive"}));
    // Deactivating the object, unlike disabling its Image, takes the whole subtree with it.
    ui.Find("Canvas/UIActive")->SetActive(false);
    EXPECT_TRUE(HitNames(ui, {10, 10}).empty());
}

TEST(GraphicRaycast, AShrunkWidgetIsHitOnlyWhereItIsDrawn) {
    UiScene ui("[" + CanvasJson("Canvas", 1, Layers()) + "]");
    GameObject* page2 = ui.Find("Canvas/UIActive/Page2");
    // The click animation scales a button about its pivot (here its bottom-left corner).
    page2->transform().SetLocalScale({0.5f, 0.5f, 1});
    // At half scale about (100, 100) the 500-unit page covers 100 to 350, so 340 is inside and 360
    // is not. Inner shrinks along with it to 150 to 200 and is out of the way of both points.
    EXPECT_EQ(HitNames(ui, {340, 340}).front(), "Page2");
    EXPECT_EQ(HitNames(ui, {360, 360}).front(), "Page1");
    // A scale of zero leaves no area and cannot be inverted, so even a press exactly on the pivot
    // must fall through to Page1.
    page2->transform().SetLocalScale({0, 0, 1});
    EXPECT_EQ(HitNames(ui, {100, 100}).front(), "Page1");
}

TEST(GraphicRaycast, CanvasesStackBySortingOrderThenByAge) {
    const std::string low = "[" + Box("Low", 0, 0, 1080, 1920) + "]";
    const std::string high = "[" + Box("High", 0, 0, 540, 960) + "]";
    const std::string same = "[" + Box("Same", 0, 0, 300, 300) + "]";
    // Top is listed first but wins by its sorting order of 5. Bottom and Later tie at 0, and there
    // the canvas created later lies in front.
    UiScene ui("[" + CanvasJson("Top", 1, high, 5) + "," + CanvasJson("Bottom", 1, low, 0) + "," +
               CanvasJson("Later", 1, same, 0) + "]");
    std::vector<RaycastResult> hits;
    engine::EventSystem::Current().RaycastAll(PointerEventData{{100, 100}}, hits);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"High", "Same", "Low"}));
    // High ends at x 540 and Same at 300, which leaves only Low under x 700.
    EXPECT_EQ(engine::EventSystem::Current().ObjectAt({700, 700})->name(), "Low");

    // Drawing runs the other way: back to front.
    std::vector<engine::UIDrawItem> items;
    engine::UIDrawList::Build(engine::EventSystem::Current(), items);
    std::vector<std::string> drawn;
    for (auto& i : items) drawn.push_back(i.graphic->gameObject()->name());
    EXPECT_EQ(drawn, (std::vector<std::string>{"Low", "Same", "High"}));
}

TEST(GraphicRaycast, DrawListPlacesImagesInScreenPixels) {
    // On a 540 by 960 screen the scale is 540 / 1080 = 0.5, so x from 100 to 400 becomes 50 to 200
    // and y from 200 to 600 becomes 100 to 300.
    UiScene ui("[" + CanvasJson("Canvas", 0, "[" + Box("B", 100, 200, 300, 400) + "]") + "]", 540, 960);
    std::vector<engine::UIDrawItem> items;
    engine::UIDrawList::Build(engine::EventSystem::Current(), items);
    // The canvas object has no Image, so the box is the only item; its six vertices are two
    // triangles.
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].vertices.size(), 6u);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (auto& v : items[0].vertices) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    // Half the design size: everything at half scale.
    EXPECT_FLOAT_EQ(minX, 50);
    EXPECT_FLOAT_EQ(minY, 100);
    EXPECT_FLOAT_EQ(maxX, 200);
    EXPECT_FLOAT_EQ(maxY, 300);
}

} // namespace
