/*
 * Registers the engine's component types and then each room's, setting the flag first so that
 * later calls return at once.
 */
#include "game/game_types.h"

#include "engine/loop/engine.h"

namespace game {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    RegisterCoreTypes();
    RegisterWorldTypes();
    RegisterActorTypes();
    RegisterUiTypes();
    RegisterNetTypes();
    RegisterSdkTypes();
}

} // namespace game
