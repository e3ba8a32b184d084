#pragma once
// Leaving a page for another scene. A scene the game does not have is an error of the game that
// names it (a menu button that leads nowhere must not look like a frozen page).

#include <string>

namespace game {

/// Whether the built assets hold the scene `name`.
bool SceneExists(const std::string& name);
/// Throws engine::EngineError naming the scene when the game has no scene `name`.
void RequireScene(const std::string& name);
/// Asks for the scene `name` to be loaded at the start of the next frame; throws like RequireScene.
void LoadExistingScene(const std::string& name);

} // namespace game
