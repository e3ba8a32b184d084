// The stored list of paid orders still to be confirmed ("Verification"): its text, one entry per
// order, and a stored list that cannot be read kept aside rather than lost.

#include "tests/game/support/game_app.h"

#include "game/sdk/missed_orders.h"
#include "game/sdk/sdk_mgr.h"

#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

using engine::Prefs;
using game::MissedOrders;
using game::SDKMgr;
using gametest::GameApp;

namespace {

// The keys under which the log says unreadable lists were put aside.
std::vector<std::string> AsideKeys(const GameApp& game) {
    // The lead must match the log text letter for letter. It ends with the opening quote, so the
    // key starts right after it.
    const std::string lead = "it is kept under \"";
    std::vector<std::string> keys;
    for (const gametest::LogLine& line : game.logs())
        if (const size_t at = line.text.find(lead); at != std::string::npos) {
            const size_t from = at + lead.size();
            // Takes the text up to the closing quote: a line with kept under "A-1" yields A-1.
            // Keys come in log order, so the first one belongs to the list put aside first.
            keys.push_back(line.text.substr(from, line.text.find('"', from) - from));
        }
    return keys;
}

TEST(MissedOrders, OrdersAreKeptInTheOrderTheyWerePaidOncePerOrderId) {
    GameApp game;
    EXPECT_FALSE(SDKMgr::GetMissOrder());
    SDKMgr::SaveMissOrder("gem_1", "PC1", "0.99");
    EXPECT_EQ(Prefs::GetString("Verification"),
              R"({"vPayArgs":[{"m_ProductCode":"gem_1","m_Order_id":"PC1","m_Amount":"0.99"}]})");
    SDKMgr::SaveMissOrder("gem_5", "PC2", "4.99");
    // PC1 is already listed, so nothing is added and the size stays 2.
    SDKMgr::SaveMissOrder("gem_1", "PC1", "0.99"); // the same order again
    const auto list = SDKMgr::GetMissOrder();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->vPayArgs.size(), 2u);
    EXPECT_EQ(list->vPayArgs[0].m_Order_id, "PC1");
    EXPECT_EQ(list->vPayArgs[1].m_Order_id, "PC2");
    EXPECT_EQ(list->vPayArgs[1].m_Amount, "4.99");

    game.Restart();
    EXPECT_EQ(SDKMgr::GetMissOrder()->vPayArgs.size(), 2u) << "the list lives across restarts";
    // Remove tells whether an entry was taken out, so the second call for PC1 returns false.
    EXPECT_TRUE(MissedOrders::Remove("PC1"));
    EXPECT_FALSE(MissedOrders::Remove("PC1"));
    EXPECT_TRUE(MissedOrders::Remove("PC2"));
    // Removing the last order stores the text "no" in place of an empty list, and GetMissOrder
    // reads that as no list.
    EXPECT_EQ(Prefs::GetString("Verification"), "no");
    EXPECT_FALSE(SDKMgr::GetMissOrder());
}

TEST(MissedOrders, AListThatCannotBeReadIsKeptAsideAndANewOneStarts) {
    const std::string kept =
        R"({"vPayArgs":[{"m_ProductCode":"gem_1","m_Order_id":"PC1","m_Amount":"0.99"}]})";
    // Broken JSON and valid JSON of another shape both count as unreadable. One wrong or missing
    // field puts the whole list aside, not just its entry.
    const std::string cases[] = {
        "{\"vPayArgs\":[{\"m_ProductCode\":\"gem_1\"",                                  // cut off
        R"({"vPayArgs":[{"m_ProductCode":"gem_1","m_Order_id":7,"m_Amount":"0.99"}]})", // a number
        R"({"vPayArgs":[{"m_ProductCode":"gem_1","m_Amount":"0.99"}]})",                // no order id
        R"({"orders":[]})",                                                             // another record
        "[]",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // A new GameApp for each case, so that its log holds exactly one aside key.
        GameApp game;
        Prefs::SetString("Verification", text);
        EXPECT_FALSE(SDKMgr::GetMissOrder());
        const std::vector<std::string> keys = AsideKeys(game);
        ASSERT_EQ(keys.size(), 1u) << "logged with the key it is kept under";
        const std::string& aside = keys[0];
        // With position 0, rfind can match at the start alone, so this is a prefix test that
        // leaves the rest of the key open.
        EXPECT_EQ(aside.rfind("Verification.unreadable-", 0), 0u) << aside;
        EXPECT_EQ(Prefs::GetString(aside), text) << "kept as it was";
        SDKMgr::SaveMissOrder("gem_1", "PC1", "0.99");
        EXPECT_EQ(Prefs::GetString("Verification"), kept);
        EXPECT_EQ(Prefs::GetString(aside), text) << "never deleted";
    }
}

TEST(MissedOrders, ANumberUnderTheKeyIsKeptAsideToo) {
    GameApp game;
    Prefs::SetInt("Verification", 3);
    // Saving deals with the stored value first, so the number is moved aside here and the new list
    // holds one order.
    SDKMgr::SaveMissOrder("gem_1", "PC1", "0.99");
    EXPECT_EQ(SDKMgr::GetMissOrder()->vPayArgs.size(), 1u);
    EXPECT_EQ(game.CountLogs("it is a number, not a text"), 1);
    Prefs::SetString("Verification", "broken");
    SDKMgr::GetMissOrder(); // a second list put aside in the same second gets a key of its own
    const std::vector<std::string> keys = AsideKeys(game);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_NE(keys[0], keys[1]);
    // The value keeps its kind: the number comes back through GetInt, the broken text through
    // GetString.
    EXPECT_EQ(Prefs::GetInt(keys[0]), 3);
    EXPECT_EQ(Prefs::GetString(keys[1]), "broken");
}

} // namespace
