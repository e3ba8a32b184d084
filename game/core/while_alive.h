#pragma once
// A callback that runs only while its owner component exists. Pages hand these to the SDK,
// dialogs and timers, so that an answer arriving after the page (or scene) is gone is skipped
// instead of reaching a destroyed object:
//
//     SDKMgr::ShowRewardedVideo("reward_continue",
//         WhileAlive(this, [this](const std::string& placement, int code, bool rewarded) {
//             OnContinueReward(placement, code, rewarded);
//         }));

#include "engine/object/component.h"

#include <utility>

namespace game {

template <class Owner, class Fn> auto WhileAlive(Owner* owner, Fn fn) {
    return [ref = engine::CompRef<Owner>(owner), fn = std::move(fn)](auto&&... args) {
        if (ref.Get()) fn(std::forward<decltype(args)>(args)...);
    };
}

} // namespace game
