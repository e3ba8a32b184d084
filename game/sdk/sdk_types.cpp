#include "game/game_types.h"

#include "game/sdk/sdk_bridge.h"
#include "game/sdk/sdk_mgr.h"

#include "engine/object/component_registry.h"

namespace game {

// Components of this room that scene and template files may name.
void RegisterSdkTypes() {
    engine::ComponentRegistry::Instance().Register<SDKMgr>("SDKMgr");
    engine::ComponentRegistry::Instance().Register<SDKBridge>("SDKBridge");
}

} // namespace game
