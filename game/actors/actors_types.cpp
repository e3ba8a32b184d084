/*
 * Binds the type names written in scene and template files to the actor component classes, all
 * through the single ComponentRegistry instance. RegisterActorTypes has to run before a file that
 * names one of these types is loaded.
 */
#include "game/game_types.h"

#include "game/actors/breathing.h"
#include "game/actors/dead_component.h"
#include "game/actors/falldown_component.h"
#include "game/actors/monkey_controller.h"
#include "game/actors/move_component.h"
#include "game/actors/player_controller.h"
#include "game/actors/prop_move_component.h"
#include "game/actors/prop_target.h"
#include "game/actors/rotate.h"
#include "game/actors/screen_touch.h"
#include "game/actors/stone_controller.h"
#include "game/actors/strike_collider.h"
#include "game/actors/tap_to_climb.h"

#include "engine/object/component_registry.h"

namespace game {

// Components of this room that scene and template files may name.
void RegisterActorTypes() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
    // The string, not the class name, is what files refer to: a class can be renamed freely while
    // its string stays, but a changed string no longer matches existing files.
    r.Register<ScreenTouch>("ScreenTouch");
    r.Register<TapToClimb>("TapToClimb");
    r.Register<PlayerController>("PlayerController");
    r.Register<MoveComponent>("MoveComponent");
    r.Register<MonkeyController>("MonkeyController");
    r.Register<DeadComponent>("DeadComponent");
    // DizzyComponent and AttackComponent have no include named after them; they come in through
    // one of the other headers.
    r.Register<DizzyComponent>("DizzyComponent");
    r.Register<AttackComponent>("AttackComponent");
    r.Register<StoneController>("StoneController");
    r.Register<PropMoveComponent>("PropMoveComponent");
    r.Register<FalldownComponent>("FalldownComponent");
    r.Register<Rotate>("Rotate");
    r.Register<StrikeCollider>("StrikeCollider");
    r.Register<Breathing>("Breathing");
}

} // namespace game
