// The player-record reader on any text, as the login scene uses it on a getPlayerInfo reply: the
// reply wrapper, the record inside it, and the record applied to the models. Every fault must be a
// JsonMapError, never a crash.

#include "fuzz/headless_game.h"

#include "game/data/game_info_data.h"
#include "game/data/json_mapper.h"
#include "game/data/player_model.h"
#include "game/data/root.h"
#include "game/data/user_model.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Apply(const game::GameInfoData& record) {
    game::UserModel::Instance().InitByNet(record);
    game::PlayerModel::Instance().InitByNet(record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::HeadlessGame();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const game::Root root = game::Root::FromJson(text);
        Apply(game::GameInfoData::FromJson(root.data().info()));
    } catch (const game::JsonMapError&) {
    }
    try {
        Apply(game::GameInfoData::FromJson(text));
    } catch (const game::JsonMapError&) {
    }
    return 0;
}
