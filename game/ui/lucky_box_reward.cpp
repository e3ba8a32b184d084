/*
 * Turns a roll into an outcome from 1 to 3, and an outcome into its row of a fixed reward table.
 */
#include "game/ui/lucky_box_reward.h"

namespace game {

namespace {
ClaimArgs Claim(int bananaNum, int stoneNum, int potatoNum) {
    ClaimArgs c;
    c.bananaNum = bananaNum;
    c.stoneNum = stoneNum;
    c.potatoNum = potatoNum;
    return c;
}

// Rows stand in outcome order. Each claim is now plus videoMain and the video's potato: row one
// has 1 + 2 = 3 bananas and 1 potato.
const LuckyBoxReward kRewards[] = {
    {PropType::Banana, 1, "show_reward_banana_1", "+1", "x3", "reward_banana_1", 2, Claim(3, 0, 1), 3, 4, 7},
    {PropType::Banana, 2, "show_reward_banana_2", "+2", "x2", "reward_banana_2", 2, Claim(4, 0, 1), 4, 5, 8},
    {PropType::Stone, 1, "show_reward_stone_1", "+1", "x2", "reward_stone_1", 1, Claim(0, 2, 1), 2, 6, 9},
};
} // namespace

int RollLuckyBox(int r, float a, float b) {
    if (static_cast<float>(r) <= a) return 1;
    if (static_cast<float>(r) <= b) return 2;
    return 3;
}

const LuckyBoxReward* LuckyBoxRewardFor(int boxItem) {
    if (boxItem < 1 || boxItem > 3) return nullptr;
    return &kRewards[boxItem - 1];
}

} // namespace game
