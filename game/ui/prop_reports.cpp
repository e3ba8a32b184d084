/*
 * Each report is built fresh as a shared payload and passed on through Dispatcher's Notify; Prop
 * can also be called alone by code that needs the arguments without sending them.
 */
#include "game/ui/prop_reports.h"

#include "game/core/dispatcher.h"
#include "game/core/event_name.h"
#include "game/world/game_manager.h"

namespace game {

std::shared_ptr<PropArgs> Prop(PropType item, PropSource source, int quantity) {
    auto prop = std::make_shared<PropArgs>();
    // The level is read at the moment of the call, so a prop must be reported before the game
    // moves on to the next level.
    prop->checkpointId = GameManager::Instance().GetCurrentLevelID();
    prop->itemId = static_cast<int32_t>(item);
    prop->itemType = static_cast<int32_t>(item);
    prop->sourceId = static_cast<int32_t>(source);
    prop->quantity = quantity;
    return prop;
}

void SendGetProp(PropType item, PropSource source, int quantity) {
    Dispatcher::Instance().Notify(EventName::GetProp, Prop(item, source, quantity));
}

void SendGift(int giftType) {
    auto gift = std::make_shared<LogGetGiftArgs>();
    gift->giftType = giftType;
    Dispatcher::Instance().Notify(EventName::LogGetGift, gift);
}

} // namespace game
