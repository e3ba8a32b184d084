// Filled images: bars from either end and pies around the centre cover the right share of the
// rectangle in the right place.

#include "ui_support.h"

#include "engine/ui/image.h"

#include <cmath>

using engine::Image;
using engine::Vector2;

namespace {

// Judges filled images by geometry, without drawing them. An Image is set up by hand,
// FillTriangles gives its triangles within a unit square, and Measure reduces them to a Coverage.
// The area tells how much is filled and the centroid tells where: 0.3 of a bar has the same area
// from either end, but its centre lies at x 0.15 or 0.85. The last test goes through a loaded
// scene, to check how the fill fields are read from JSON.
struct Coverage {
    float area = 0;
    Vector2 centroid;
};

// A triangle's area is half the cross product of two of its sides, made positive so that the
// winding does not matter. The centroid is the mean of the triangles' centres weighted by area.
// Overlapping triangles count twice, so they show up as too large an area.
Coverage Measure(const std::vector<Vector2>& tri) {
    Coverage c;
    float cx = 0, cy = 0;
    // Takes three points per triangle and stops before an incomplete last one, so an empty list
    // gives area 0.
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        const Vector2 a = tri[i], b = tri[i + 1], d = tri[i + 2];
        const float area = std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
        c.area += area;
        cx += area * (a.x + b.x + d.x) / 3;
        cy += area * (a.y + b.y + d.y) / 3;
    }
    // With no area there is nothing to divide by, and the centroid stays at its default.
    if (c.area > 0) c.centroid = {cx / c.area, cy / c.area};
    return c;
}

// The rectangle is 1 by 1, so the expected area equals the fill amount. Positions have y pointing
// up: a bar hanging from the top has its centre at 0.875.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;
    Vector2 centroid;
};
// GoogleTest finds this by argument type and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, CoversTheRightShareInTheRightPlace) {
    const FillCase c = GetParam();
    Image image; // the fill needs no scene
    image.type = Image::Type::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    std::vector<Vector2> tri;
    image.FillTriangles(tri);
    const Coverage got = Measure(tri);
    EXPECT_NEAR(got.area, c.area, 1e-4f);
    // An empty fill has no centre to compare.
    if (c.area > 0) {
        EXPECT_NEAR(got.centroid.x, c.centroid.x, 1e-3f);
        EXPECT_NEAR(got.centroid.y, c.centroid.y, 1e-3f);
    }
    // Each corner must stay within the rectangle, apart from rounding: a pie is cut off at the
    // square's edges.
    for (const Vector2& p : tri) {
        EXPECT_GE(p.x, -1e-5f);
        EXPECT_LE(p.x, 1 + 1e-5f);
        EXPECT_GE(p.y, -1e-5f);
        EXPECT_LE(p.y, 1 + 1e-5f);
    }
}

using M = Image::FillMethod;
// A quarter pie of a square, clipped by its edges, is one of its quarters: centroid 0.25 or 0.75.
constexpr float kQ = 0.75f, kq = 0.25f;
// A bar's centre lies half its amount away from its starting end. Half a turn clockwise from the
// left sweeps the upper half, so y is 0.75. Three quarters from the top leave out the upper left
// quarter, and the centre is the mean of the other three: x = 1.75 / 3 = 0.583, y = 1.25 / 3 =
// 0.417.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFill,
    ::testing::Values(
        FillCase{"bar_from_left", M::Horizontal, Image::Left, true, 0.3f, 0.3f, {0.15f, 0.5f}},
        FillCase{"bar_from_right", M::Horizontal, Image::Right, true, 0.3f, 0.3f, {0.85f, 0.5f}},
        FillCase{"bar_upward", M::Vertical, Image::Bottom, true, 0.25f, 0.25f, {0.5f, 0.125f}},
        FillCase{"bar_downward", M::Vertical, Image::Top, true, 0.25f, 0.25f, {0.5f, 0.875f}},
        FillCase{"empty", M::Radial360, Image::Radial360Top, true, 0, 0, {}},
        FillCase{"full_pie", M::Radial360, Image::Radial360Bottom, true, 1, 1, {0.5f, 0.5f}},
        FillCase{
            "quarter_from_top_clockwise", M::Radial360, Image::Radial360Top, true, 0.25f, 0.25f, {kQ, kQ}},
        FillCase{"quarter_from_top_anticlockwise",
                 M::Radial360,
                 Image::Radial360Top,
                 false,
                 0.25f,
                 0.25f,
                 {kq, kQ}},
        FillCase{"quarter_from_bottom_clockwise",
                 M::Radial360,
                 Image::Radial360Bottom,
                 true,
                 0.25f,
                 0.25f,
                 {kq, kq}},
        FillCase{"quarter_from_right_clockwise",
                 M::Radial360,
                 Image::Radial360Right,
                 true,
                 0.25f,
                 0.25f,
                 {kQ, kq}},
        FillCase{"half_from_left_clockwise",
                 M::Radial360,
                 Image::Radial360Left,
                 true,
                 0.5f,
                 0.5f,
                 {0.5f, 0.5f + 0.25f}},
        FillCase{"three_quarters_from_top",
                 M::Radial360,
                 Image::Radial360Top,
                 true,
                 0.75f,
                 0.75f,
                 {(kQ + kQ + kq) / 3, (kQ + kq + kq) / 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageFill, AnEighthFromTheTopIsTheTriangleToTheTopRightCorner) {
    Image image;
    image.type = Image::Type::Filled;
    // fillMethod is not set, so the expected triangle also depends on the full pie being the
    // default method.
    image.fillOrigin = Image::Radial360Top;
    image.fillAmount = 0.125f;
    std::vector<Vector2> tri;
    image.FillTriangles(tri);
    const Coverage got = Measure(tri);
    // An eighth of a turn is 45 degrees, which ends exactly in the corner. The triangle has two
    // sides of 0.5 at a right angle: 0.5 x 0.5 / 2 = 0.125.
    EXPECT_NEAR(got.area, 0.125f, 1e-5f);
    // Centre, top middle, top right corner.
    EXPECT_NEAR(got.centroid.x, (0.5f + 0.5f + 1) / 3, 1e-4f);
    // The mean of the three corners' heights, 2.5 / 3 = 0.833; x is 2 / 3 = 0.667.
    EXPECT_NEAR(got.centroid.y, (0.5f + 1 + 1) / 3, 1e-4f);
}

// "Top" stands for a different origin in a pie and in a vertical bar. Pie names its origin before
// its method, so the name must be resolved with the method known, whatever the order of the
// fields.
TEST(ImageFill, FillOriginByNameFollowsTheFillMethod) {
    enginetest::UiScene ui("[" + enginetest::CanvasJson("Canvas", 1, R"([
        {"name": "Pie", "components": [{"type": "RectTransform"},
          {"type": "Image", "imageType": "Filled", "fillOrigin": "Top", "fillMethod": "Radial360", "fillAmount": 2}]},
        {"name": "Bar", "components": [{"type": "RectTransform"},
          {"type": "Image", "imageType": "Filled", "fillMethod": "Vertical", "fillOrigin": "Top"}]}])") +
                           "]");
    auto* pie = ui.Find("Canvas/Pie")->GetComponent<Image>();
    EXPECT_EQ(pie->fillOrigin, Image::Radial360Top);
    EXPECT_EQ(pie->fillAmount, 1) << "amounts are kept within 0..1";
    EXPECT_EQ(ui.Find("Canvas/Bar")->GetComponent<Image>()->fillOrigin, Image::Top);
}

} // namespace
