/*
 * Loads scenes by name, either at once through LoadNow or by a request that holds one name until
 * ApplyPendingLoad runs, so the last request wins. LoadNow reads the file before destroying
 * anything, then removes the roots not marked to be kept, builds the new ones and tells the
 * listeners.
 */
#include "engine/object/scene_manager.h"

#include "engine/base/error.h"
#include "engine/base/json_file.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/object/object_builder.h"
#include "engine/object/world.h"

namespace engine {

SceneLoader::SceneLoader(World& world, std::filesystem::path scenesDir)
    : m_world(world), m_scenesDir(std::move(scenesDir)) {}

void SceneLoader::ApplyPendingLoad() {
    if (!m_pending) return;
    // Cleared before loading, so a load requested while this one runs is kept for the next call.
    const std::string name = std::move(*m_pending);
    m_pending.reset();
    try {
        LoadNow(name);
    } catch (const std::exception& e) {
        Log::Error("scene '{}' could not be loaded: {}", name, e.what());
        for (auto& listener : onSceneLoadFailed) listener(name, e.what());
    }
}

void SceneLoader::LoadNow(const std::string& name) {
    const std::filesystem::path file = m_scenesDir / (name + ".json");
    const std::optional<Json> doc = ReadJsonFile<TemplateError>(file);
    if (!doc) throw EngineError("no scene file " + file.string());

    // Collected first because destroying changes the root list, and as handles because one root's
    // destruction may take another with it.
    std::vector<ObjRef> leaving;
    for (Transform* root : m_world.roots())
        if (!root->gameObject()->dontDestroyOnLoad()) leaving.emplace_back(root->gameObject());
    for (const ObjRef& obj : leaving)
        if (GameObject* o = obj.Get()) m_world.DestroyImmediate(o);

    m_active = name;
    ObjectBuilder::BuildScene(*doc, file.string());
    for (auto& listener : onSceneLoaded) listener(name);
}

void SceneManager::LoadScene(std::string name) {
    Engine::Current().scenes().RequestLoad(std::move(name));
}
std::string SceneManager::GetActiveSceneName() {
    return Engine::Current().scenes().activeScene();
}

} // namespace engine
