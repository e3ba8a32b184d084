// The level table reader, its errors, and the table that ships with the game.

#include "tests/game/support/game_app.h"

#include "game/core/climb_level_data.h"
#include "game/core/core_errors.h"

#include "engine/res/resources.h"

#include <gtest/gtest.h>

#include <charconv>
#include <sstream>

using game::ClimbLevelData;
using game::DataTableError;
using gametest::GameApp;

namespace {

// Writes small table texts to disk, loads them through ClimbLevelData and checks the values, the
// line rules and the error messages; the last test reads the built table instead and checks the
// numbers of each level. Faults in the structure, such as a repeated key, already throw from the
// constructor, while a value of the wrong type throws only when its typed getter asks for it.
// Split and ParseNumber take the branch text apart for the last test, since GetBranchData returns
// it as one string.
constexpr const char* kFile = "ClimbLevelData.txt";

class LevelTable : public ::testing::Test {
protected:
    // The tests of this fixture overwrite the table and one deletes it, so they work on private
    // assets and leave the built ones alone.
    GameApp game{{.privateAssets = true}};
    // The file must be written first, because the constructor reads it at once. The text replaces
    // the whole table, not a part of it.
    ClimbLevelData Load(const std::string& text) {
        game.WriteLevelTable(text);
        return ClimbLevelData(kFile);
    }
};

TEST_F(LevelTable, ReadsSectionsAndTheirTypedValues) {
    // Lines that are empty or hold only blanks and tabs are skipped, also between two sections.
    // BranchData stays plain text here, so the 3.5 in it meets no integer check.
    const ClimbLevelData table = Load("[1]\nId=\"1\"\nHeight=15\nBird=0\nBranchData=\"5,3,1\"\n"
                                      "\n   \n\t\n"
                                      "[2]\nId=\"2\"\nHeight=17\nBird=2\nBranchData=\"4,3,1,9,3.5,2\"\n");
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.GetDataNum(), 2);
    EXPECT_EQ(table.GetHeight("2"), 17);
    EXPECT_EQ(table.GetBird("2"), 2);
    EXPECT_EQ(table.GetBranchData("1"), "5,3,1");
    EXPECT_EQ(table.GetId("2"), "2");
}

TEST_F(LevelTable, FollowsTheLineRulesOfTheFormat) {
    // One line for each rule: blanks inside the brackets are trimmed, so "[ 12 ]" is found as
    // "12"; of a=b=c only the piece between the first two '=' is the value, "b"; a pair of quotes
    // with nothing between them is a valid empty text; and integers may carry either sign.
    const ClimbLevelData table = Load("[ 12 ]\nId=\"5\"\na=b=c\nBranchData=\"\"\nHeight=-3\nBird=+2\n");
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.GetId("12"), "5");
    EXPECT_EQ(table.GetValue("12", "a"), "b");
    EXPECT_EQ(table.GetBranchData("12"), "");
    EXPECT_EQ(table.GetHeight("12"), -3);
    EXPECT_EQ(table.GetBird("12"), 2);
}

TEST_F(LevelTable, ALaterLoadReplacesTheTable) {
    ClimbLevelData table = Load("[1]\nHeight=15\n[2]\nHeight=17\n");
    game.WriteLevelTable("[7]\nHeight=20\n");
    // Loads into a table that already holds two sections. Both counts must drop to 1, which shows
    // that the old sections are dropped and not merged with the new one.
    table.InitData(kFile);
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.GetDataNum(), 1);
    EXPECT_FALSE(table.HasSection("1"));
    EXPECT_EQ(table.GetHeight("7"), 20);
}

TEST_F(LevelTable, LivesUnderDatasOfTheReadOnlyDataFolder) {
    const ClimbLevelData table = Load("[1]\nHeight=15\n");
    EXPECT_EQ(table.GetDataFilePath(kFile), (engine::Application::dataFolder() / "Datas" / kFile).string());
}

// Each broken table names the file, the line where the fault lies and the fault.
struct BrokenTable {
    const char* what;
    const char* text;
    const char* section; // looked up after loading; null: the load itself fails
    const char* key;
    const char* line;  // ":<n>:" expected in the message, or null when no line applies
    const char* fault; // expected in the message
};

const BrokenTable kBroken[] = {
    {"section twice", "[1]\nHeight=1\n[1]\nHeight=2\n", nullptr, nullptr, ":3:", "[1] occurs twice"},
    {"key twice", "[1]\nHeight=1\nBird=0\nHeight=2\n", nullptr, nullptr, ":4:", "'Height' occurs twice"},
    {"key before any section", "Height=1\n[1]\n", nullptr, nullptr, ":1:", "before the first section"},
    {"line without =", "[1]\nHeight 15\n", nullptr, nullptr, ":2:", "no '='"},
    {"carriage return", "[1]\r\nHeight=15\r\n", nullptr, nullptr, ":1:", "carriage return"},
    {"bare bracket", "[1]\nHeight=2\n[\n", nullptr, nullptr, ":3:", "needs a name"},
    {"height not a number", "[1]\nId=\"1\"\nHeight=tall\n", "1", "Height",
     ":3:", "not a 32-bit integer: 'tall'"},
    {"bird with a fraction", "[1]\nBird=1.5\n", "1", "Bird", ":2:", "not a 32-bit integer: '1.5'"},
    {"height beyond 32 bits", "[1]\nHeight=3000000000\n", "1", "Height", ":2:", "not a 32-bit integer"},
    {"empty height", "[1]\nHeight=\n", "1", "Height", ":2:", "not a 32-bit integer"},
    {"missing section", "[1]\nHeight=1\n", "2", "Height", nullptr, "no section [2]"},
    {"missing key", "\n[1]\nHeight=1\n", "1", "Bird", ":2:", "[1] has no key 'Bird'"},
    {"id without quotes", "[1]\nId=5\n", "1", "Id", ":2:", "shorter than its two quotes"},
    {"empty branch data", "[1]\nBranchData=\n", "1", "BranchData", ":2:", "shorter than its two quotes"},
};

TEST_F(LevelTable, EveryFaultNamesFileLineAndWhatIsWrong) {
    for (const BrokenTable& c : kBroken) {
        SCOPED_TRACE(c.what);
        game.WriteLevelTable(c.text);
        std::string message;
        try {
            ClimbLevelData table(kFile);
            // Getting here means that the constructor accepted the text, which is wrong for a row
            // without a section. The continue skips the message checks, which would only add
            // failures about an empty message.
            if (!c.section) {
                ADD_FAILURE() << "the table loaded";
                continue;
            }
            // Built after the check above because the rows without a section have a null key too,
            // and a std::string must not be made from null.
            const std::string key = c.key;
            if (key == "Height") table.GetHeight(c.section);
            if (key == "Bird") table.GetBird(c.section);
            if (key == "Id") table.GetId(c.section);
            if (key == "BranchData") table.GetBranchData(c.section);
            ADD_FAILURE() << "reading " << key << " of [" << c.section << "] did not fail";
            continue;
        } catch (const DataTableError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(kFile), std::string::npos) << message;
        if (c.line) {
            EXPECT_NE(message.find(c.line), std::string::npos) << message;
        }
        EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
}

TEST_F(LevelTable, AMissingFileCannotBeRead) {
    // The table is constructed directly below, since Load would write the file again.
    std::filesystem::remove(game.assetsDir() / "Datas" / kFile);
    try {
        ClimbLevelData table(kFile);
        FAIL() << "a missing table loaded";
    } catch (const DataTableError& e) {
        EXPECT_NE(std::string(e.what()).find("ClimbLevelData.txt: the data table cannot be read"),
                  std::string::npos)
            << e.what();
    }
}

// --- the shipped table ---

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> pieces;
    std::stringstream in(text);
    for (std::string piece; std::getline(in, piece, ',');) pieces.push_back(piece);
    // getline gives no last piece after a trailing comma. Without this line "5,3,1," would split
    // into three pieces and pass as a full triple; with it there are four, and the check for
    // multiples of three fails.
    if (!text.empty() && text.back() == ',') pieces.emplace_back();
    return pieces;
}

// The whole text must be one number: from_chars stops at the first character it can't use, so
// "3.5x" is refused by comparing the end pointer. On failure out may be left unset.
bool ParseNumber(const std::string& text, double& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

TEST(ShippedLevelTable, EveryLevelIsWellFormedAndFitsItsPillar) {
    GameApp game; // the built assets
    const ClimbLevelData table(kFile);
    ASSERT_EQ(table.Count(), 31) << "30 playable levels and the unplayed last section";
    int previousHeight = 0;
    for (int level = 1; level <= table.Count(); ++level) {
        const std::string key = std::to_string(level);
        SCOPED_TRACE("level " + key);
        ASSERT_TRUE(table.HasSection(key));
        const auto entries = table.SectionEntries(key);
        // Four entries together with the four names below rule out any additional key.
        EXPECT_EQ(entries.size(), 4u);
        for (const char* name : {"Id", "Height", "Bird", "BranchData"})
            EXPECT_TRUE(entries.count(name)) << name;

        EXPECT_EQ(table.GetId(key), key);
        const int height = table.GetHeight(key);
        EXPECT_GE(height, 15);
        EXPECT_LT(height, 100) << "the ruler has two digits";
        EXPECT_GE(height, previousHeight) << "pillars never get shorter";
        previousHeight = height;
        const int birds = table.GetBird(key);
        EXPECT_GE(birds, 0);
        EXPECT_LE(birds, 3);

        const std::vector<std::string> numbers = Split(table.GetBranchData(key));
        // Needed beside the next check, because zero pieces would also be divisible by three. The
        // next check in turn keeps i + 1 and i + 2 inside the vector.
        ASSERT_FALSE(numbers.empty());
        ASSERT_EQ(numbers.size() % 3, 0u) << table.GetBranchData(key);
        for (size_t i = 0; i < numbers.size(); i += 3) {
            double metre, pause, strikes;
            // Has to be an ASSERT, as the three doubles have no value until they are parsed.
            ASSERT_TRUE(ParseNumber(numbers[i], metre) && ParseNumber(numbers[i + 1], pause) &&
                        ParseNumber(numbers[i + 2], strikes))
                << "triple " << i / 3 << ": " << numbers[i] << "," << numbers[i + 1] << "," << numbers[i + 2];
            EXPECT_GE(metre, 1) << "triple " << i / 3;
            // The win line lies about 3.1 m below the top: a branch above H - 4 would never be met.
            EXPECT_LE(metre, height - 4) << "triple " << i / 3;
            EXPECT_GT(pause, 0) << "triple " << i / 3;
            EXPECT_GE(strikes, 1) << "triple " << i / 3;
        }
    }
}

} // namespace
