/*
 * Turns a bus payload into a JSON object by trying the known record types one after another. Each
 * cast that fails gives null and falls through to the next, so the first match decides the fields.
 * Payloads that match none still give an object.
 */
#include "app/payload_json.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/message_args.h"

#include <fmt/format.h>

#include <string>

namespace app {

// fmt writes the shortest digits that read back as the same float, and parsing these as a double
// keeps them: 1.02f becomes "1.02" and then 1.02, where a direct widening would show the float's
// rounding error.
engine::Json FloatJson(float value) { return std::stod(fmt::format("{}", value)); }

engine::Json PayloadToJson(const game::PayloadPtr& payload) {
    using engine::Json;
    if (!payload) return nullptr;
    const game::EventPayload* p = payload.get();
    // A record type derived from another one in this list would have to be tried before its base,
    // or the base's fields would be written instead.
    if (auto* r = dynamic_cast<const game::Dispatcher::Param*>(p)) return Json{{"intValue", r->intValue}};
    if (auto* r = dynamic_cast<const game::MessageArgs*>(p)) return Json{{"message", r->message}};
    if (auto* r = dynamic_cast<const game::LoginArgs*>(p))
        return Json{{"loginType", static_cast<int>(r->loginType)}, {"timer", r->timer}};
    if (auto* r = dynamic_cast<const game::LevelArgs*>(p))
        return Json{{"levelid", r->levelid}, {"startTime", r->startTime}, {"endTime", r->endTime},
                    {"uesTime", r->uesTime},  {"levelType", r->levelType}, {"roleId", r->roleId},
                    {"high", r->high}};
    if (auto* r = dynamic_cast<const game::PropArgs*>(p))
        return Json{{"checkpointId", r->checkpointId}, {"itemId", r->itemId}, {"itemType", r->itemType},
                    {"sourceId", r->sourceId}, {"quantity", r->quantity}};
    if (auto* r = dynamic_cast<const game::PlayerDieArgs*>(p))
        return Json{{"levelid", r->levelid}, {"dieType", r->dieType}};
    if (auto* r = dynamic_cast<const game::LogGetGiftArgs*>(p)) return Json{{"giftType", r->giftType}};
    if (auto* r = dynamic_cast<const game::StartupTimeArgs*>(p))
        return Json{{"initializeTime", r->initializeTime}, {"loginTime", r->loginTime},
                    {"verifyTime", r->verifyTime},         {"getDataTime", r->getDataTime},
                    {"isInstallFacebook", r->isInstallFacebook}};
    // The two members are callbacks, which JSON cannot hold, so only whether each is set is
    // written.
    if (auto* r = dynamic_cast<const game::NotNetArgs*>(p))
        return Json{{"closeAction", static_cast<bool>(r->closeAction)}, {"action", static_cast<bool>(r->action)}};
    if (auto* r = dynamic_cast<const game::OverArgs*>(p))
        return Json{{"isWin", r->isWin},       {"pro", FloatJson(r->pro)},     {"luckyBox", r->luckyBox},
                    {"high", FloatJson(r->high)}, {"timer", FloatJson(r->timer)}, {"dieOf", r->dieOf}};
    if (auto* r = dynamic_cast<const game::ClaimArgs*>(p))
        return Json{{"lifeNum", r->lifeNum}, {"bananaNum", r->bananaNum}, {"stoneNum", r->stoneNum},
                    {"potatoNum", r->potatoNum}};
    // Kept distinct from null, so a reader can tell a payload of an unlisted type from an event
    // without one.
    return Json{{"record", "unknown"}};
}

} // namespace app
