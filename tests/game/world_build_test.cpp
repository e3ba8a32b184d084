// Building a level: the pillar and its ruler, the scenery set, the view, the climber, the lucky box.

#include "tests/game/support/level_fixture.h"

#include "game/world/camera_adapter.h"
#include "game/world/climb_manager.h"

#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

using gametest::LevelFixture;
using gametest::LevelOptions;
using gametest::LevelRow;

namespace {

// The pillar pieces under the front layer, bottom first, and for each the ruler numbers it carries.
struct Piece {
    std::string name;
    // Kept in the order the units digits are found among the children, not sorted, so a wrong
    // stacking order shows up in the comparison.
    std::vector<int> numbers;
};

// Reads the result back from the scene objects instead of asking ClimbManager, so the tests see
// what was really placed. Needs a loaded level, since the layer is looked up by name.
std::vector<Piece> Pieces() {
    std::vector<Piece> pieces;
    engine::GameObject* layer = engine::GameObject::Find("FrontLayer");
    for (engine::Transform* child : layer->transform().children()) {
        const std::string& name = child->gameObject()->name();
        // Finding the prefix at position 0 is a starts-with test; other children of the layer are
        // passed over.
        if (name.rfind("pillar_", 0) != 0 && name != "PillarsTop") continue;
        Piece p{name, {}};
        // A number's units digit is the piece's child at x = -2.2; its tens digit sits half a unit left.
        std::vector<std::pair<float, int>> units, tens;
        for (engine::Transform* part : child->children()) {
            auto* r = part->gameObject()->GetComponent<engine::SpriteRenderer>();
            if (!r || r->sortingOrder != game::ClimbManager::Z_ORDER_NUMBER) continue;
            // The digits lie side by side in the sheet, 56 px apart, so a cut starting at x = 56
            // is a 1.
            const int digit = static_cast<int>(r->sprite.rect.x / 56);
            const engine::Vector3 at = part->localPosition();
            (std::abs(at.x - -2.2f) < 1e-4 ? units : tens).emplace_back(at.y, digit);
        }
        // A tens digit belongs to the units digit at the same height: units 2 and tens 1 give 12.
        // With no tens digit there, the number stays a single digit.
        for (auto [y, u] : units) {
            int n = u;
            for (auto [ty, t] : tens)
                if (std::abs(ty - y) < 1e-4) n += 10 * t;
            p.numbers.push_back(n);
        }
        pieces.push_back(p);
    }
    return pieces;
}

// The names and the number lists run in parallel, one entry for each piece from the bottom up.
struct HeightCase {
    int height;
    std::vector<std::string> names;
    std::vector<std::vector<int>> numbers;
};

class PillarHeights : public ::testing::TestWithParam<HeightCase> {};

TEST_P(PillarHeights, PiecesAndRulerNumbersStackFromTheBottom) {
    LevelFixture level({.table = LevelFixture::Table({{GetParam().height, 0, "1,100,0"}})});
    const std::vector<Piece> pieces = Pieces();
    std::vector<std::string> names;
    std::vector<std::vector<int>> numbers;
    for (const Piece& p : pieces) names.push_back(p.name), numbers.push_back(p.numbers);
    EXPECT_EQ(names, GetParam().names);
    EXPECT_EQ(numbers, GetParam().numbers);
}

// The bottom carries two numbers and the top one; in these cases the rest is filled with a
// five-number piece first, then single ones. Height 12 leaves 9, which is one five and four
// singles. The last part of a middle piece's name counts from 0 within its kind.
INSTANTIATE_TEST_SUITE_P(
    Levels, PillarHeights,
    ::testing::Values(
        HeightCase{3, {"pillar_bottom", "PillarsTop"}, {{1, 2}, {3}}},
        HeightCase{8, {"pillar_bottom", "pillar_middle_5_0", "PillarsTop"}, {{1, 2}, {3, 4, 5, 6, 7}, {8}}},
        HeightCase{12,
                   {"pillar_bottom", "pillar_middle_5_0", "pillar_middle_1_0", "pillar_middle_1_1", "pillar_middle_1_2",
                    "pillar_middle_1_3", "PillarsTop"},
                   {{1, 2}, {3, 4, 5, 6, 7}, {8}, {9}, {10}, {11}, {12}}}),
    [](const auto& info) { return "H" + std::to_string(info.param.height); });

// At 100 px to a unit the pillar top comes to -9.6 + 11.71 + 3.15 = 5.26.
TEST(WorldBuild, PillarTopIsTheSumOfThePieceHeightsAndMarksSitOnTheRuler) {
    LevelFixture level({.table = LevelFixture::Table({{3, 0, "1,100,0"}})});
    // Bottom 1171 px and top 315 px, above the bottom of the view at -9.6.
    EXPECT_NEAR(level.climb().GetCurHeight(), -9.6f + 11.71f + 3.15f, 1e-4);
    engine::GameObject* bottomPiece = engine::GameObject::Find("FrontLayer/pillar_bottom");
    ASSERT_NE(bottomPiece, nullptr);
    engine::Transform* bottom = &bottomPiece->transform();
    EXPECT_EQ(bottom->position(), (engine::Vector3{5.4f, -9.6f, 0}));
    std::vector<float> marks;
    // The marks are the children that share the piece's own name. They lie 8.56 - 5.41 = 3.15
    // apart, which is also the height of the top piece.
    for (engine::Transform* part : bottom->children())
        if (part->gameObject()->name() == "pillar_bottom") marks.push_back(part->localPosition().y);
    EXPECT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[0], 5.41f, 1e-4);
    EXPECT_NEAR(marks[1], 8.56f, 1e-4);
}

TEST(WorldBuild, TwoDigitNumbersHaveTheirTensHalfAUnitLeft) {
    LevelFixture level({.table = LevelFixture::Table({{12, 0, "1,100,0"}})});
    // Numbers 1 to 7 sit on the bottom and the five-number piece, so the single pieces start at 8
    // and the one ending in 2 is the third of them.
    engine::GameObject* piece = engine::GameObject::Find("FrontLayer/pillar_middle_1_2"); // number 10
    ASSERT_NE(piece, nullptr);
    std::vector<std::pair<float, float>> digits; // x, cut
    for (engine::Transform* part : piece->transform().children())
        if (auto* r = part->gameObject()->GetComponent<engine::SpriteRenderer>(); r && r->sortingOrder == 1000)
            digits.emplace_back(part->localPosition().x, r->sprite.rect.x);
    // Sorting by x puts the tens digit first, whatever order the children were added in.
    std::sort(digits.begin(), digits.end());
    ASSERT_EQ(digits.size(), 2u);
    EXPECT_NEAR(digits[0].first, -2.7f, 1e-4);
    EXPECT_EQ(digits[0].second, 56); // "1"
    EXPECT_NEAR(digits[1].first, -2.2f, 1e-4);
    EXPECT_EQ(digits[1].second, 0); // "0"
}

struct SceneryCase {
    int level;
    int set;
};

class ScenerySets : public ::testing::TestWithParam<SceneryCase> {};

TEST_P(ScenerySets, LevelPicksItsSet) {
    // The rows are all alike, so only the level number can decide the set.
    std::vector<LevelRow> rows(15, LevelRow{10, 0, "1,100,0"});
    LevelFixture level({.table = LevelFixture::Table(rows), .level = GetParam().level});
    EXPECT_EQ(level.climb().sceneryIndex(), GetParam().set);
}

// Takes both ends of each range: levels 1 to 4 use set 1, 5 to 9 set 2 and 10 to 14 set 3.
INSTANTIATE_TEST_SUITE_P(Levels, ScenerySets,
                         ::testing::Values(SceneryCase{1, 1}, SceneryCase{4, 1}, SceneryCase{5, 2}, SceneryCase{9, 2},
                                           SceneryCase{10, 3}, SceneryCase{14, 3}));

TEST(WorldBuild, LevelFifteenKeepsTheSetItWasFirstGivenAcrossRestarts) {
    std::vector<LevelRow> rows(16, LevelRow{10, 0, "1,100,0"});
    LevelFixture level({.table = LevelFixture::Table(rows), .level = 15});
    const int first = level.climb().sceneryIndex();
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 3);
    EXPECT_EQ(engine::Prefs::GetInt("s_c_15"), first);

    level.game().Restart();
    level.Load();
    EXPECT_EQ(level.climb().sceneryIndex(), first);

    // What is stored wins over a fresh draw.
    const int other = first % 3 + 1;
    // The formula turns 1 into 2, 2 into 3 and 3 into 1, so the stored value differs from the draw
    // but is still a valid set.
    engine::Prefs::SetInt("s_c_15", other);
    level.game().Restart();
    level.Load();
    EXPECT_EQ(level.climb().sceneryIndex(), other);
}

struct ScreenCase {
    int height;
    float size;
};

class Screens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(Screens, ViewIsAlwaysTenPointEightWide) {
    LevelFixture level({.screenHeight = GetParam().height});
    game::CameraAdapter* camera = game::CameraAdapter::GetInstance();
    EXPECT_NEAR(camera->m_size, GetParam().size, 1e-4);
    EXPECT_EQ(camera->GetMinX(), -5.4f);
    EXPECT_EQ(camera->GetMaxX(), 5.4f);
    EXPECT_NEAR(level.ClimberY(), 2 - GetParam().size, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Screens, ::testing::Values(ScreenCase{1920, 9.6f}, ScreenCase{2340, 11.7f}));

TEST(WorldBuild, LuckyBoxOnlyInEveryThirdGame) {
    // These are the games already played, so 2 and 5 stand for the third and sixth games, the ones
    // with a box.
    for (int before : {0, 1, 2, 4, 5}) {
        LevelFixture level({.gameTimes = before});
        const bool box = engine::GameObject::FindWithTag("TAG_LUCKBOX") != nullptr;
        EXPECT_EQ(box, (before + 1) % 3 == 0) << "game " << before + 1;
        EXPECT_FALSE(level.climb().luckBoxCollected());
    }
}

TEST(WorldBuild, LuckyBoxSitsAtHalfThePillarTop) {
    LevelFixture level({.gameTimes = 2});
    engine::GameObject* box = engine::GameObject::FindWithTag("TAG_LUCKBOX");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->transform().position(), (engine::Vector3{1, level.climb().GetCurHeight() * 0.5f, 0}));
}

TEST(WorldBuild, HeroTwoClimbsWithTheFirstTemplateHeroOneWithTheSecond) {
    {
        // The inner scope ends the first level before the second is built, so the two never exist
        // at the same time.
        LevelFixture level({.hero = 1});
        EXPECT_EQ(level.climber()->name(), "Climber1");
    }
    LevelFixture level({.hero = 2});
    EXPECT_EQ(level.climber()->name(), "Climber2");
    EXPECT_NEAR(level.climber()->transform().position().x, -0.6f, 1e-5);
    EXPECT_NEAR(level.ClimberY(), 2 - 9.6f, 1e-5);
}

TEST(WorldBuild, BrokenLevelIsAnErrorAndTheWorldIsBuiltOnlyUpToIt) {
    // The first row's height is not a number while the second row is well formed: one bad row for
    // the level being played is enough to stop the build.
    LevelFixture level({.table = "[1]\nId=\"1\"\nHeight=tall\nBird=0\nBranchData=\"1,100,0\"\n"
                                 "[2]\nId=\"2\"\nHeight=10\nBird=0\nBranchData=\"1,100,0\"\n"});
    EXPECT_EQ(level.climb().GetPlayer(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("FrontLayer/pillar_bottom"), nullptr);
    EXPECT_EQ(level.game().CountLogs("Height"), 1);
    level.RunFor(5); // the scene keeps running without a climber
    // The playing flag alone may be set; what must not happen is playing with a climber present.
    EXPECT_FALSE(level.climb().GetIsPlaying() && level.climb().GetPlayer());
}

} // namespace
