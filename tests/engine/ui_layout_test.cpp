// Canvas scaling and RectTransform layout: where widgets land on screens of other shapes, under
// both ways of fitting the canvas, and after code or a new fit moves them.

#include "ui_support.h"

#include "engine/base/error.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

#include <fmt/format.h>

using engine::Rect;
using engine::RectTransform;
using enginetest::CanvasJson;
using enginetest::UiScene;

namespace {

// A full-screen panel, a bar pinned to the top edge, a button at the bottom-right corner and a
// label inside the bar.
const char* kWidgets = R"([
  {"name": "Panel", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Image"}]},
  {"name": "TopBar", "components": [
    {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
     "sizeDelta": [-40, 200], "anchoredPosition": [0, -20]},
    {"type": "Image"}],
   "children": [
    {"name": "Label", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
       "sizeDelta": [300, 80], "anchoredPosition": [30, 0]},
      {"type": "Text", "text": "Level 1"}]}]},
  {"name": "Corner", "components": [
    {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
     "sizeDelta": [200, 100], "anchoredPosition": [-10, 10]},
    {"type": "Image"}, {"type": "Button"}]}
])";

// The canvas is designed for 1080 x 1920 units. A match of 0 fits the width and 1 fits the height,
// so a 1080 x 2340 screen has scale 1 or 2340 / 1920 = 1.21875.
struct FitCase {
    const char* name;
    int width, height;
    float match;
    float scale; // expected screen pixels per canvas unit
};
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class CanvasFit : public ::testing::TestWithParam<FitCase> {};

// Compares to a hundredth of a pixel, which leaves room for float rounding. All four sides are
// checked even if one is wrong, and the label names the widget in each message.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

TEST_P(CanvasFit, WidgetsKeepTheirAnchorsAndScale) {
    const FitCase c = GetParam();
    UiScene ui("[" + CanvasJson("Canvas", c.match, kWidgets) + "]", c.width, c.height);
    auto* canvas = ui.Find("Canvas")->GetComponent<engine::Canvas>();
    const float s = c.scale, W = static_cast<float>(c.width), H = static_cast<float>(c.height);
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
    // The canvas measures itself in units, so its size is the screen divided by the scale. Fitting
    // the height of the 1080 x 2340 screen gives 1080 / 1.21875 = 886.15 by 1920 units.
    EXPECT_NEAR(canvas->size().x, W / s, 0.01f);
    EXPECT_NEAR(canvas->size().y, H / s, 0.01f);

    ExpectRect(ui.Find("Canvas/Panel")->GetComponent<RectTransform>()->ScreenRect(), {0, 0, W, H}, "panel");
    // The bar spans the width less 20 units each side and hangs 20 units below the top edge.
    const Rect bar{20 * s, H - 20 * s - 200 * s, W - 40 * s, 200 * s};
    // Screen rectangles start at their lower left corner with y pointing up. At the design size
    // the bar is 1040 x 200 at x 20, y 1920 - 20 - 200 = 1700.
    ExpectRect(ui.Find("Canvas/TopBar")->GetComponent<RectTransform>()->ScreenRect(), bar, "top bar");
    // The label is anchored and pivoted at its left middle, so it starts 30 units into the bar and
    // half its height below the bar's middle: at the design size x 50, y 1700 + 100 - 40 = 1760.
    ExpectRect(ui.Find("Canvas/TopBar/Label")->GetComponent<RectTransform>()->ScreenRect(),
               {bar.x + 30 * s, bar.y + bar.height / 2 - 40 * s, 300 * s, 80 * s}, "label");
    // The pivot is the button's own lower right corner, so its width is taken off as well: x =
    // 1080 - 10 - 200 = 870 at the design size.
    ExpectRect(ui.Find("Canvas/Corner")->GetComponent<RectTransform>()->ScreenRect(),
               {W - 10 * s - 200 * s, 10 * s, 200 * s, 100 * s}, "corner button");
}

// The phone is narrower in shape than the design and the tablet wider, so the two fits change
// places: fitting the height gives the larger scale on the phone (1.219 against 1) and the smaller
// on the tablet (1.067 against 1.422).
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasFit,
    ::testing::Values(FitCase{"design_fit_height", 1080, 1920, 1, 1},
                      FitCase{"design_fit_width", 1080, 1920, 0, 1}, FitCase{"half_size", 540, 960, 1, 0.5f},
                      FitCase{"tall_phone_fit_width", 1080, 2340, 0, 1},
                      FitCase{"tall_phone_fit_height", 1080, 2340, 1, 2340.0f / 1920},
                      FitCase{"tablet_fit_height", 1536, 2048, 1, 2048.0f / 1920},
                      FitCase{"tablet_fit_width", 1536, 2048, 0, 1536.0f / 1080},
                      // Half way blends in log space: the geometric mean of the two fits.
                      FitCase{"tall_phone_half_way", 1080, 2340, 0.5f, 1.1039701f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasFit, ChangingTheMatchAfterLoadingMovesTopAnchoredWidgets) {
    UiScene ui("[" + CanvasJson("Canvas", 0, kWidgets) + "]", 1080, 2340);
    auto* bar = ui.Find("Canvas/TopBar")->GetComponent<RectTransform>();
    // With the width fitted the scale is 1, so the bar's top edge is 20 pixels below the top of
    // the screen, at 2320.
    EXPECT_NEAR(bar->ScreenRect().y + bar->ScreenRect().height, 2340 - 20, 0.01f);
    // No frame is stepped after this call, so the setter itself has to bring the layout up to date
    // for the reads below.
    ui.Find("Canvas")->GetComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(1);
    const float s = 2340.0f / 1920;
    // Read straight from the Transform, as pages do: the new fit is already laid out.
    const engine::Vector3 top = bar->transform()->position();
    // The Transform's position is the widget's pivot, here the middle of the bar's top edge: y =
    // 2340 - 20 x 1.21875 = 2315.6, and x is half the screen width.
    EXPECT_NEAR(top.y, 2340 - 20 * s, 0.01f);
    EXPECT_NEAR(top.x, 540, 0.01f);
}

TEST(RectLayout, CodeThatMovesTheTransformKeepsItsPlaceThroughLayouts) {
    UiScene ui("[" + CanvasJson("Canvas", 0, kWidgets) + "]", 1080, 2340);
    engine::GameObject* corner = ui.Find("Canvas/Corner");
    auto* rt = corner->GetComponent<RectTransform>();
    // Pages move widgets through their Transform (a marker on a bar, a tween).
    corner->transform().SetLocalPosition(corner->transform().localPosition() + engine::Vector3{0, 300, 0});
    // Layout runs again in these frames. If the move had not been taken over into the anchored
    // position, the button would be put back to 10 units above the edge.
    ui.app().Step(2);
    // The 10 units from the template plus the 300 added through the Transform.
    EXPECT_NEAR(rt->anchoredPosition().y, 310, 1e-3f);
    // A new fit keeps it 310 units above the bottom edge.
    ui.Find("Canvas")->GetComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(1);
    // The distance is kept in units and not in pixels, so it grows with the scale: 310 x 1.21875 =
    // 377.8.
    EXPECT_NEAR(rt->ScreenRect().y, 310 * 2340.0f / 1920, 0.01f);
}

TEST(RectLayout, ReparentedWidgetKeepsItsLocalPlaceUnderTheNewParent) {
    UiScene ui("[" + CanvasJson("Canvas", 1, kWidgets) + "]");
    engine::GameObject* label = ui.Find("Canvas/TopBar/Label");
    // The false keeps the local layout values and not the place on the screen, so the label moves
    // along to its new parent.
    label->transform().SetParent(&ui.Find("Canvas/Corner")->transform(), false);
    auto* rt = label->GetComponent<RectTransform>();
    // Its anchors now refer to the corner button (left middle): 30 units in from its left edge.
    const Rect corner = ui.Find("Canvas/Corner")->GetComponent<RectTransform>()->ScreenRect();
    ui.app().Step();
    const Rect r = rt->ScreenRect();
    // The canvas has scale 1 here, so units and pixels are the same: the button starts at x 870
    // and the label at 900, centred on the button's middle at y 60.
    EXPECT_NEAR(r.x, corner.x + 30, 0.01f);
    EXPECT_NEAR(r.y + r.height / 2, corner.y + corner.height / 2, 0.01f);
}

TEST(RectLayout, OffsetsDescribeAStretchedRectangle) {
    UiScene ui("[" + CanvasJson("Canvas", 1, kWidgets) + "]");
    auto* bar = ui.Find("Canvas/TopBar")->GetComponent<RectTransform>();
    // Offsets run from the anchors to the rectangle's own corners. The width is 40 less than the
    // anchored span and the pivot is in the middle, so each side is drawn in by 20: plus 20 at the
    // left, minus 20 at the right.
    EXPECT_NEAR(bar->offsetMin().x, 20, 1e-3f);
    EXPECT_NEAR(bar->offsetMax().x, -20, 1e-3f);
    EXPECT_NEAR(bar->offsetMax().y, -20, 1e-3f);
    // The lower left offset comes first, then the upper right. Both anchors lie on the top edge,
    // so -300 and 0 make a bar 300 high, flush with the top and both sides.
    bar->SetOffsets({0, -300}, {0, 0});
    const Rect r = bar->ScreenRect();
    EXPECT_NEAR(r.x, 0, 0.01f);
    EXPECT_NEAR(r.width, 1080, 0.01f);
    // The lower edge, 1620; the rectangle is read at once, with no frame in between.
    EXPECT_NEAR(r.y, 1920 - 300, 0.01f);
    EXPECT_NEAR(r.height, 300, 0.01f);
}

TEST(RectLayout, BadUiFieldsNameTheFileObjectAndField) {
    // component is the faulty JSON and expect the "Type.field" that the error has to name.
    struct Bad {
        const char* component;
        const char* expect;
    };
    const Bad cases[] = {
        {R"({"type": "Text", "alignment": "Middle"})", "Text.alignment"},
        {R"({"type": "Image", "imageType": "Filled", "fillMethod": "Spiral"})", "Image.fillMethod"},
        {R"({"type": "Image", "fillAmount": "full"})", "Image.fillAmount"},
        {R"({"type": "RectTransform", "anchorMin": [0]})", "RectTransform.anchorMin"},
        {R"({"type": "Text", "fontSize": 0})", "Text.fontSize"},
    };
    for (const Bad& b : cases) {
        // Each case gets its own folder and app, so nothing is left over from a load that failed
        // before it.
        enginetest::TestAssets assets;
        // The doubled braces are how fmt writes a literal brace; the single pairs are filled in.
        // The faulty component ends up on an object W inside the canvas.
        assets.WriteText(
            "Scenes/Bad.json",
            fmt::format(R"({{"objects": [{}]}})",
                        CanvasJson("Canvas", 1,
                                   fmt::format(R"([{{"name": "W", "components": [{}]}}])", b.component))));
        engine::HeadlessApp app(assets.Options());
        try {
            app.engine().scenes().LoadNow("Bad");
            // Reached only if the load went through, since LoadNow is expected to throw. An
            // exception of another type is not caught here and fails the test as well.
            ADD_FAILURE() << "no error for " << b.component;
        } catch (const engine::TemplateError& e) {
            const std::string what = e.what();
            // The message must lead an author to the spot: the scene file, the object's path in
            // the tree and the field.
            EXPECT_NE(what.find("Bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find("Canvas/W"), std::string::npos) << what;
            EXPECT_NE(what.find(b.expect), std::string::npos) << what;
        }
    }
}

} // namespace
