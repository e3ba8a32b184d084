#include "game/game_types.h"

#include "game/net/login_scene.h"
#include "game/net/logw.h"
#include "game/net/net_work.h"

#include "engine/object/component_registry.h"

namespace game {

// Components of this room that scene and template files may name.
void RegisterNetTypes() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
    r.Register<Logw>("Logw");
    r.Register<NetWork>("NetWork");
    r.Register<LoginScene>("LoginScene");
}

} // namespace game
