#include "engine/object/scene_manager.h"

#include "engine/base/error.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/object/object_builder.h"
#include "engine/object/world.h"

#include <fstream>
#include <sstream>

namespace engine {

SceneLoader::SceneLoader(World& world, std::filesystem::path scenesDir)
    : m_world(world), m_scenesDir(std::move(scenesDir)) {}

void SceneLoader::ApplyPendingLoad() {
    if (!m_pending) return;
    const std::string name = std::move(*m_pending);
    m_pending.reset();
    try {
        LoadNow(name);
    } catch (const std::exception& e) {
        Log::Error("scene '{}' could not be loaded: {}", name, e.what());
    }
}

void SceneLoader::LoadNow(const std::string& name) {
    const std::filesystem::path file = m_scenesDir / (name + ".json");
    std::ifstream in(file);
    if (!in) throw EngineError("no scene file " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    Json doc;
    try {
        doc = Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        throw TemplateError(file.string() + ": not valid JSON: " + e.what());
    }

    std::vector<ObjRef> leaving;
    for (Transform* root : m_world.roots())
        if (!root->gameObject()->dontDestroyOnLoad()) leaving.emplace_back(root->gameObject());
    for (const ObjRef& obj : leaving)
        if (GameObject* o = obj.Get()) m_world.DestroyImmediate(o);

    m_active = name;
    ObjectBuilder::BuildScene(doc, file.string());
    for (auto& listener : onSceneLoaded) listener(name);
}

void SceneManager::LoadScene(std::string name) { Engine::Current().scenes().RequestLoad(std::move(name)); }
std::string SceneManager::GetActiveSceneName() { return Engine::Current().scenes().activeScene(); }

} // namespace engine
