#include "game/game_types.h"

#include "engine/object/component_registry.h"

namespace game {

// Components of this room that scene and template files may name.
void RegisterActorTypes() {}

} // namespace game
