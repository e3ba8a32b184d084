/*
 * Enters the components of the climbing world and its scenes in the engine's registry, each under
 * the text name by which data files refer to it.
 */
#include "game/game_types.h"

#include "game/world/branch_manager.h"
#include "game/world/camera_adapter.h"
#include "game/world/climb_manager.h"
#include "game/world/follow_target.h"
#include "game/world/game_scene.h"
#include "game/world/main_menu_scene.h"
#include "game/world/scenery_drift.h"

#include "engine/object/component_registry.h"

namespace game {

// Components of this room that scene and template files may name.
void RegisterWorldTypes() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
    // FollowTarget is left out because it is abstract; its two subclasses are entered instead.
    r.Register<CameraAdapter>("CameraAdapter");
    r.Register<CameraFollow>("CameraFollow");
    r.Register<BackgroundFollow>("BackgroundFollow");
    r.Register<ClimbManager>("ClimbManager");
    r.Register<BranchManager>("BranchManager");
    r.Register<GameScene>("GameScene");
    r.Register<MainMenuScene>("MainMenuScene");
    r.Register<SceneryDrift>("SceneryDrift");
}

} // namespace game
