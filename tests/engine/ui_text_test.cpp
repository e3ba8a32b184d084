// Texts: the colour runs of their markup and how their lines break.

#include "ui_support.h"

#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

using engine::Color;
using engine::RichText;
using engine::TextLayout;
using engine::TextRun;

namespace {

// A malformed colour literal is reported as a test failure, but the helper still returns a colour
// and the test goes on.
Color Hex(const char* hex) {
    Color c;
    EXPECT_TRUE(Color::FromHex(hex, c));
    return c;
}

// One markup text and the runs it must split into. A run is its text, its colour and whether it is
// bold; nullopt means that no tag sets a colour.
struct MarkupCase {
    const char* name;
    const char* text;
    std::vector<TextRun> runs;
};
// GoogleTest finds this by the argument's type and prints the case name in place of the raw
// struct.
void PrintTo(const MarkupCase& c, std::ostream* os) {
    *os << c.name;
}

// The plain tests below share this suite name without a clash, because the parameterized cases run
// under the Markup prefix.
class RichTextRuns : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextRuns, SplitsByColourAndWeight) {
    EXPECT_EQ(RichText::Parse(GetParam().text), GetParam().runs);
}

// A closing tag returns to the colour around it, so in the nested case d is red again after the
// green c. Whatever does not parse as a known tag stays in the text as written, and runs without
// text are dropped. The case names become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextRuns,
    ::testing::Values(
        MarkupCase{"plain", "Time:01'15\"500", {{"Time:01'15\"500", std::nullopt, false}}},
        MarkupCase{"result_line",
                   "Congratulations! You defeated <color=#2ABDFB>66.66%</color> players.",
                   {{"Congratulations! You defeated ", std::nullopt, false},
                    {"66.66%", Hex("#2ABDFB"), false},
                    {" players.", std::nullopt, false}}},
        MarkupCase{"nested",
                   "a<color=#FF0000>b<color=#00FF00>c</color>d</color>e",
                   {{"a", std::nullopt, false},
                    {"b", Hex("#FF0000"), false},
                    {"c", Hex("#00FF00"), false},
                    {"d", Hex("#FF0000"), false},
                    {"e", std::nullopt, false}}},
        MarkupCase{"with_alpha_and_bold",
                   "<b>x<color=#11223380>y</color></b>",
                   {{"x", std::nullopt, true}, {"y", Hex("#11223380"), true}}},
        MarkupCase{"left_open_runs_to_the_end",
                   "a<color=#FF0000>bc",
                   {{"a", std::nullopt, false}, {"bc", Hex("#FF0000"), false}}},
        MarkupCase{"stray_close_is_text", "a</color>b", {{"a</color>b", std::nullopt, false}}},
        MarkupCase{
            "bad_colour_is_text", "<color=red>x</color>", {{"<color=red>x</color>", std::nullopt, false}}},
        MarkupCase{"other_tags_are_text", "1 < 2 <i>ok</i>", {{"1 < 2 <i>ok</i>", std::nullopt, false}}},
        MarkupCase{
            "empty_colour_run_leaves_nothing", "<color=#FFFFFF></color>z", {{"z", std::nullopt, false}}},
        MarkupCase{"empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextRuns, WithoutMarkupTheTagsAreShown) {
    // The second argument switches markup off, and the tags then come through as ordinary text in
    // a single run.
    EXPECT_EQ(RichText::Parse("<color=#FF0000>x</color>", false),
              (std::vector<TextRun>{{"<color=#FF0000>x</color>", std::nullopt, false}}));
    EXPECT_EQ(RichText::StripTags("You defeated <color=#2ABDFB>50%</color> players."),
              "You defeated 50% players.");
}

TEST(RichTextRuns, TagColoursKeepTheWidgetsOpacity) {
    engine::Text text;
    text.color = {1, 1, 1, 0.5f};
    text.text = "a<color=#2ABDFB>b</color>";
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.RunColor(text.runs()[0]), (Color{1, 1, 1, 0.5f}));
    // The tag gives no alpha of its own, so the run takes its blue from the tag (0xFB of 255) and
    // its 0.5 opacity from the widget.
    const Color tagged = text.RunColor(text.runs()[1]);
    EXPECT_NEAR(tagged.b, 0xFB / 255.0f, 1e-6f);
    EXPECT_NEAR(tagged.a, 0.5f, 1e-6f);
    // The text is a plain field that is assigned directly, so runs() has to notice the change
    // itself; stale runs would still count two.
    text.text = "plain"; // runs follow the text
    EXPECT_EQ(text.runs().size(), 1u);
}

// Breaks a text with the made-up font and joins the pieces of each line, which leaves out colours
// and positions.
std::vector<std::string> Lines(const std::string& text, float width, bool wrap = true) {
    std::vector<std::string> out;
    for (const engine::TextLine& line :
         TextLayout::Break(RichText::Parse(text), width, wrap, enginetest::TenPixelsEach)) {
        std::string s;
        for (const auto& p : line.pieces) s += p.text;
        out.push_back(s);
    }
    return out;
}

TEST(TextLines, BreakAtSpacesNewlinesAndInsideOverlongWords) {
    using V = std::vector<std::string>;
    // At 10 pixels a byte "one two" takes 70 and adding " three" would make 130, over the limit of
    // 90. The space at the break belongs to neither line.
    EXPECT_EQ(Lines("one two three", 90), (V{"one two", "three"}));
    EXPECT_EQ(Lines("one two three", 1000), (V{"one two three"}));
    EXPECT_EQ(Lines("one\ntwo", 1000), (V{"one", "two"}));
    // A word wider than the line is cut where it fills up: 40 pixels hold four letters.
    EXPECT_EQ(Lines("abcdefghij", 40), (V{"abcd", "efgh", "ij"}));
    EXPECT_EQ(Lines("one two three", 90, false), (V{"one two three"}));
    // An empty text still gives one empty line, not an empty list.
    EXPECT_EQ(Lines("", 100), (V{""}));
    // A coloured word moves to the next line as a whole and keeps its colour.
    const auto lines = TextLayout::Break(RichText::Parse("beat <color=#2ABDFB>66.66%</color> of them"), 100,
                                         true, enginetest::TenPixelsEach);
    // "beat" and the coloured word would need 110 of 100 pixels, so the word starts line two.
    // There 60 pixels of "66.66%" and 30 of " of" make 90, and " them" would bring it to 140,
    // which gives the third line.
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[1].pieces.size(), 2u);
    EXPECT_EQ(lines[1].pieces[0].text, "66.66%");
    EXPECT_TRUE(lines[1].pieces[0].color.has_value());
    EXPECT_FLOAT_EQ(lines[1].width, 90);
    // The second piece begins where the first ends, and its leading space is part of it.
    EXPECT_FLOAT_EQ(lines[1].pieces[1].x, 60);
}

TEST(TextLines, MultiByteCharactersAreNotCut) {
    // Each of these characters is two bytes (20 made-up pixels).
    const auto lines = Lines("\xC3\xA9\xC3\xA9\xC3\xA9", 45);
    // Two characters take 40 of the 45 pixels and a third would make 60.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(lines[1], "\xC3\xA9");
}

// The fractions run from left (0) to right (1) and from bottom (0) to top (1), so Lower is 0
// vertically and Upper is 1.
TEST(TextLines, AlignmentFractions) {
    engine::Text t;
    t.alignment = engine::TextAnchor::LowerRight;
    EXPECT_EQ(t.horizontalAlignment(), 1);
    EXPECT_EQ(t.verticalAlignment(), 0);
    t.alignment = engine::TextAnchor::MiddleCenter;
    EXPECT_EQ(t.horizontalAlignment(), 0.5f);
    EXPECT_EQ(t.verticalAlignment(), 0.5f);
    t.alignment = engine::TextAnchor::UpperLeft;
    EXPECT_EQ(t.horizontalAlignment(), 0);
    EXPECT_EQ(t.verticalAlignment(), 1);
}

} // namespace
