/*
 * Maps a scene name to its file, so that "Menu" becomes Scenes/Menu.json under the assets folder,
 * and asks for a load only once that file is found.
 */
#include "game/ui/scene_loading.h"

#include "engine/base/error.h"
#include "engine/loop/engine.h"
#include "engine/object/scene_manager.h"

#include <filesystem>

namespace game {

namespace {
std::filesystem::path SceneFile(const std::string& name) {
    return engine::Engine::Current().options().assetsDir / "Scenes" / (name + ".json");
}
} // namespace

bool SceneExists(const std::string& name) {
    std::error_code ec;
    // With the error code, a failing file lookup counts as "no such scene" instead of throwing a
    // filesystem error.
    return !name.empty() && std::filesystem::is_regular_file(SceneFile(name), ec);
}

void RequireScene(const std::string& name) {
    if (!SceneExists(name))
        throw engine::EngineError("the game has no scene \"" + name + "\" (" + SceneFile(name).string() +
                                  " is missing)");
}

void LoadExistingScene(const std::string& name) {
    RequireScene(name);
    engine::SceneManager::LoadScene(name);
}

} // namespace game
