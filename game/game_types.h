#pragma once
// The game's component types, by room. Each room registers the components its scene and template
// files may name; RegisterGameTypes() does them all (once per process).

namespace game {

void RegisterCoreTypes();
void RegisterWorldTypes();
void RegisterActorTypes();
void RegisterUiTypes();
void RegisterNetTypes();
void RegisterSdkTypes();

void RegisterGameTypes();

} // namespace game
