// The built textures: every one the game asks for is there, at the size the world scale needs, and
// the pixels that the world's layout relies on are where it expects them.

#include "asset_paths.h"
#include "png_image.h"

#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

using assettest::Built;
using assettest::Manifest;
using assettest::PngImage;

constexpr double kViewRight = 5.4; // pillar pieces hang from the right edge of the view
constexpr int kSets = 3;

std::string Scenery(const std::string& name) {
    return "ClimbSceneTextures/" + name;
}
std::string Set(const std::string& stem, int set, const std::string& tail = "") {
    return Scenery(stem + std::to_string(set) + tail);
}

// What the world's construction asks for, by name, with what the world scale needs of each.
struct SizeRule {
    std::string name;
    int height = 0; ///< exact, 0: any
    int minWidth = 0, maxWidth = 100000;
    int minHeight = 0;
};

std::vector<SizeRule> WorldRules() {
    std::vector<SizeRule> rules;
    for (int s = 1; s <= kSets; ++s) {
        // The trunk must reach from the climber's column (x -0.2) to the right edge of the view.
        rules.push_back({Set("PillarsBottom", s), 1171, 560, 1080});
        rules.push_back({Set("PillarsCycle", s), 1575, 560, 1080});
        rules.push_back({Set("PillarsOne", s), 315, 560, 1080});
        rules.push_back({Set("PillarsTop", s), 315, 560, 1080});
        rules.push_back({Set("bg", s, "_ground"), 0, 1080});
        // The two sky pieces (a 10-unit strip and the whole texture, overlapping by half a unit) must
        // be taller than the tallest view the game supports (1080 x 2400: 24 units).
        rules.push_back({Set("bg", s, "_sky"), 0, 1080, 100000, 1450});
        rules.push_back({Set("img_shuzhi", s), 0, 40, 400});
    }
    rules.push_back({Scenery("baseground"), 0, 1080});
    // A mark reaches left from the right edge to under the units digit (x 3.2), not past the tens (x 2.7).
    rules.push_back({Scenery("img_mishu"), 0, 220, 270});
    rules.push_back({Scenery("img_biaochi"), 0, 560, 560});
    return rules;
}

TEST(BuiltTextures, EveryTextureOfTheManifestIsBuiltAtItsDeclaredSize) {
    ASSERT_FALSE(Manifest().textures.empty());
    for (const tools::TextureEntry& t : Manifest().textures) {
        const auto texture = engine::Texture::FromPng(Built(t.name, ".png"), t.name);
        ASSERT_NE(texture, nullptr) << t.name << " was not built (from " << t.source << ")";
        EXPECT_EQ(texture->width(), t.width) << t.name;
        EXPECT_EQ(texture->height(), t.height) << t.name;
    }
}

TEST(BuiltTextures, EverySceneryTextureTheWorldAsksForFitsTheWorldScale) {
    for (const SizeRule& rule : WorldRules()) {
        EXPECT_NE(Manifest().FindTexture(rule.name), nullptr) << rule.name << " is missing from the manifest";
        const auto texture = engine::Texture::FromPng(Built(rule.name, ".png"), rule.name);
        ASSERT_NE(texture, nullptr) << rule.name << " was not built";
        if (rule.height) {
            EXPECT_EQ(texture->height(), rule.height) << rule.name;
        }
        EXPECT_GE(texture->height(), rule.minHeight) << rule.name;
        EXPECT_GE(texture->width(), rule.minWidth) << rule.name;
        EXPECT_LE(texture->width(), rule.maxWidth) << rule.name;
    }
}

// The sky's first piece is only its bottom 100 px stretched tenfold: every column must keep one
// colour over that strip, and the strip must meet the rest of the sky without a seam.
TEST(SkyTexture, BottomStripIsOneColourPerColumnAndMeetsTheRest) {
    for (int s = 1; s <= kSets; ++s) {
        const std::string name = Set("bg", s, "_sky");
        const PngImage sky = PngImage::Load(Built(name, ".png"));
        const int top = sky.height() - 100;
        for (int x = 0; x < sky.width(); x += 7) {
            const assettest::Rgba ref = sky.At(x, sky.height() - 1);
            ASSERT_EQ(ref.a, 255) << name << ": the sky is opaque";
            for (int y = top - 1; y < sky.height(); ++y) {
                const assettest::Rgba p = sky.At(x, y);
                const int d = std::abs(p.r - ref.r) + std::abs(p.g - ref.g) + std::abs(p.b - ref.b);
                ASSERT_LE(d, 6) << name << ": column " << x << " changes colour at row " << y;
            }
        }
    }
}

std::optional<double> FaceX(const PngImage& piece, int row) {
    for (int x = 0; x < piece.width(); ++x)
        if (piece.At(x, row).a > 128) return kViewRight - (piece.width() - x) / 100.0;
    return std::nullopt;
}

// Any piece can stand on any other: the trunk's left face must continue across every joint, and
// the joint rows must be solid trunk to the right edge.
TEST(PillarPieces, JoinWithoutAStepOrAGap) {
    for (int s = 1; s <= kSets; ++s) {
        for (const std::string lower : {"PillarsBottom", "PillarsCycle", "PillarsOne"}) {
            for (const std::string upper : {"PillarsCycle", "PillarsOne", "PillarsTop"}) {
                const PngImage below = PngImage::Load(Built(Set(lower, s), ".png"));
                const PngImage above = PngImage::Load(Built(Set(upper, s), ".png"));
                const auto a = FaceX(below, 0), b = FaceX(above, above.height() - 1);
                ASSERT_TRUE(a && b) << lower << s << " / " << upper << s << ": no trunk at the joint";
                EXPECT_NEAR(*a, *b, 0.03) << lower << s << " under " << upper << s;
                for (int x = int((*a - kViewRight) * 100) + below.width() + 12; x < below.width(); ++x)
                    ASSERT_GT(below.At(x, 0).a, 200) << lower << s << ": a hole in the top row at x " << x;
            }
        }
    }
}

// The pillar is drawn over the sky: left of the trunk it must be clear, so that the sky and the
// climber's column show.
TEST(PillarPieces, AreClearLeftOfTheTrunk) {
    for (int s = 1; s <= kSets; ++s) {
        for (const std::string piece : {"PillarsCycle", "PillarsOne", "PillarsTop"}) {
            const PngImage img = PngImage::Load(Built(Set(piece, s), ".png"));
            const int column = img.width() - int((kViewRight + 0.9) * 100); // world x -0.9
            int clear = 0;
            for (int y = 0; y < img.height(); ++y) clear += img.At(column, y).a < 24;
            EXPECT_GE(clear, img.height() * 9 / 10) << piece << s << ": the sky is hidden at x -0.9";
        }
    }
}

// The ruler cuts the strip into 56-px digits: each cell holds a digit and nothing crosses a cut.
TEST(RulerDigits, TenDigitsThatStayInsideTheirCells) {
    const PngImage strip = PngImage::Load(Built(Scenery("img_biaochi"), ".png"));
    for (int d = 0; d < 10; ++d) {
        int ink = 0;
        for (int x = d * 56 + 1; x < d * 56 + 55; ++x)
            for (int y = 0; y < strip.height(); ++y) ink += strip.At(x, y).a > 128;
        EXPECT_GT(ink, 300) << "digit " << d << " is empty";
        for (int edge : {d * 56, d * 56 + 55})
            for (int y = 0; y < strip.height(); ++y)
                ASSERT_LT(strip.At(edge, y).a, 16) << "digit " << d << " touches the cut at x " << edge;
    }
}

// A ruler number stands on its metre mark (units digit at x 3.2, tens half a unit left, both from
// the mark's bottom edge; the mark reaches from the right edge 2.7 units left): no digit is cut by
// the mark's line, none reaches left past the mark, and the two digits of a number keep apart.
TEST(RulerNumbers, StandOnTheirMarkWithinItsLength) {
    const PngImage strip = PngImage::Load(Built(Scenery("img_biaochi"), ".png"));
    const PngImage mark = PngImage::Load(Built(Scenery("img_mishu"), ".png"));
    int markLeft = mark.width();
    for (int x = 0; x < mark.width() && markLeft == mark.width(); ++x)
        for (int y = 0; y < mark.height(); ++y)
            if (mark.At(x, y).a > 128) markLeft = x;
    // World pixels right of the view's right edge (all negative); the mark's bottom edge is row 0.
    const int markLeftPx = markLeft - mark.width();
    struct Columns {
        int left = 10000, right = -1;
    };
    Columns digit[10];
    for (int d = 0; d < 10; ++d)
        for (int x = 0; x < 56; ++x)
            for (int row = 0; row < strip.height(); ++row) {
                if (strip.At(d * 56 + x, strip.height() - 1 - row).a <= 128) continue;
                ASSERT_GE(row, mark.height() + 2)
                    << "digit " << d << " reaches into the mark's line at row " << row;
                digit[d].left = std::min(digit[d].left, x);
                digit[d].right = std::max(digit[d].right, x);
            }
    const int unitsAt = -220, tensAt = -270; // x 3.2 and 2.7
    for (int n = 10; n < 100; ++n) {
        const Columns& tens = digit[n / 10];
        const Columns& units = digit[n % 10];
        EXPECT_GE(tensAt + tens.left, markLeftPx + 4) << n << ": the tens digit overhangs the mark";
        EXPECT_GE((unitsAt + units.left) - (tensAt + tens.right), 3) << n << ": the digits run together";
    }
}

struct MeanColour {
    double r = 0, g = 0, b = 0;
    double DistanceTo(const MeanColour& o) const {
        return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b));
    }
};

// The mean colour of the opaque pixels of a part of a picture that pass `keep`.
template <class Keep> MeanColour MeanOf(const PngImage& img, int x0, int y0, int x1, int y1, Keep keep) {
    MeanColour m;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const assettest::Rgba p = img.At(x, y);
            if (p.a < 200 || !keep(p)) continue;
            m.r += p.r, m.g += p.g, m.b += p.b;
            ++n;
        }
    if (n) m.r /= n, m.g /= n, m.b /= n;
    return m;
}

bool White(const assettest::Rgba& p) {
    return p.r > 225 && p.g > 225 && p.b > 225;
}

// The bird crosses the sky and the trunk of every set: its body must differ plainly in colour from
// both, and a white ring must run round its whole outline, so that it shows on light and dark alike.
TEST(BirdSheet, StandsOutAgainstEverySkyAndTrunk) {
    const PngImage sheet = PngImage::Load(Built("Actors/bird_sheet", ".png"));
    const int frameW = sheet.width() / 4;
    EXPECT_GE(frameW, 200) << "the bird is too small to see at a glance";
    // Its colours, without the white ring and the dark outline that every actor has.
    const MeanColour bird = MeanOf(sheet, 0, 0, frameW, sheet.height(), [](const assettest::Rgba& p) {
        return !White(p) && std::max({p.r, p.g, p.b}) > 90;
    });
    for (int s = 1; s <= kSets; ++s) {
        const PngImage sky = PngImage::Load(Built(Set("bg", s, "_sky"), ".png"));
        const PngImage trunk = PngImage::Load(Built(Set("PillarsCycle", s), ".png"));
        const auto all = [](const assettest::Rgba&) { return true; };
        const MeanColour skyColour = MeanOf(sky, 0, 0, sky.width(), sky.height() - 100, all);
        const MeanColour trunkColour = MeanOf(trunk, 100, 0, trunk.width() - 60, trunk.height(), all);
        EXPECT_GT(bird.DistanceTo(skyColour), 110) << "set " << s << ": the bird melts into the sky";
        EXPECT_GT(bird.DistanceTo(trunkColour), 110) << "set " << s << ": the bird melts into the trunk";
    }
    for (int f = 0; f < 4; ++f) {
        int edge = 0, whiteEdge = 0;
        for (int y = 1; y + 1 < sheet.height(); ++y)
            for (int x = f * frameW + 1; x + 1 < (f + 1) * frameW; ++x) {
                if (sheet.At(x, y).a < 128) continue;
                const bool outline = sheet.At(x - 1, y).a < 128 || sheet.At(x + 1, y).a < 128 ||
                                     sheet.At(x, y - 1).a < 128 || sheet.At(x, y + 1).a < 128;
                if (!outline) continue;
                ++edge;
                whiteEdge += White(sheet.At(x, y));
            }
        ASSERT_GT(edge, 100);
        EXPECT_GT(whiteEdge, edge * 9 / 10) << "frame " << f << ": the white ring is broken";
    }
}

TEST(MetreMark, IsRightAligned) {
    const PngImage mark = PngImage::Load(Built(Scenery("img_mishu"), ".png"));
    int rightInk = 0;
    for (int y = 0; y < mark.height(); ++y) rightInk += mark.At(mark.width() - 1, y).a > 128;
    EXPECT_GT(rightInk, mark.height() / 2) << "the mark must reach the right edge of its texture";
}

} // namespace
