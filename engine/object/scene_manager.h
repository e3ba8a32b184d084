#pragma once
// Scenes by name, built from Scenes/<name>.json of the assets. A load asked for during a frame takes
// effect at step 2 of the next frame: every root object not kept across loads is destroyed, then
// the new scene is built.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

class SceneLoader {
public:
    SceneLoader(World& world, std::filesystem::path scenesDir);

    void RequestLoad(std::string name) { m_pending = std::move(name); }
    bool loadPending() const { return m_pending.has_value(); }
    /// Step 2 of the frame. A scene that cannot be built is logged and reported to
    /// onSceneLoadFailed; the old scene then stays.
    void ApplyPendingLoad();
    /// Loads at once (for tools and tests that build a scene outside the frame).
    void LoadNow(const std::string& name);

    const std::string& activeScene() const { return m_active; }
    /// Called after every scene load with the scene's name.
    std::vector<std::function<void(const std::string&)>> onSceneLoaded;
    /// Called when a requested scene cannot be built, with its name and the error (which names
    /// the file at fault).
    std::vector<std::function<void(const std::string& name, const std::string& error)>> onSceneLoadFailed;

private:
    World& m_world;
    std::filesystem::path m_scenesDir;
    std::optional<std::string> m_pending;
    std::string m_active;
};

/// The running engine's scenes.
class SceneManager {
public:
    static void LoadScene(std::string name);
    static std::string GetActiveSceneName();
};

} // namespace engine
