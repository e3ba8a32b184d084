#pragma once
// The reports of props a page grants: "GetProp" with a PropArgs of the current level, and
// "LogGetGift" with the gift's type.

#include "game/core/event_args.h"

#include <memory>

namespace game {

/// A PropArgs of the current level: `item` as both its item id and type, from `source`.
std::shared_ptr<PropArgs> Prop(PropType item, PropSource source, int quantity);
/// Sends "GetProp" with Prop(item, source, quantity).
void SendGetProp(PropType item, PropSource source, int quantity);
/// Sends "LogGetGift" with a LogGetGiftArgs of `giftType`.
void SendGift(int giftType);

} // namespace game
