#pragma once
// What the lucky box gives at the end of a run, by outcome (`boxItem` 1, 2 or 3): the props
// granted when it opens, the video that multiplies them with what that video grants, and the
// reports of either choice.

#include "game/core/event_args.h"

#include <string>

namespace game {

struct LuckyBoxReward {
    PropType prop;            ///< banana or stone
    int now;                  ///< granted when the box opens
    const char* shownEvent;   ///< tracked when the box opens
    const char* txtNum;       ///< "+1", "+2"
    const char* txtRewardNum; ///< "x2", "x3"
    const char* placement;    ///< the rewarded video that multiplies it
    int videoMain;            ///< granted by the video besides one potato
    ClaimArgs claim;          ///< the box's total after the video, for the claim view
    int videoGetPropQuantity; ///< "GetProp" of the main prop after the video
    int videoGiftType;        ///< "LogGetGift" after the video
    int declinedGiftType;     ///< "LogGetGift" after "no thanks"
};

/// The outcome of a roll `r` (0 to 99) against the remote thresholds: 1 up to `a`, else 2 up to
/// `b` (compared with `b` itself, not with a + b), else 3.
int RollLuckyBox(int r, float a, float b);
/// The reward of outcome 1, 2 or 3; nullptr for any other value.
const LuckyBoxReward* LuckyBoxRewardFor(int boxItem);

} // namespace game
