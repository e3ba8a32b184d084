#pragma once
// Resources by path. "ClimbSceneTextures/bg1_sky" is the texture Resources/ClimbSceneTextures/bg1_sky.png
// of the built assets, "Audio/ui_go" the clip Resources/Audio/ui_go.wav, "UI/GameView" the template
// Resources/UI/GameView.json. A missing resource is none: it is logged once and never thrown.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Texture;
class AudioClip;
class Template;

class ResourceStore {
public:
    /// Reads one kind of resource from "<resources>/<path><extension>"; nullptr when it is not there.
    using Loader = std::function<std::shared_ptr<void>(const std::filesystem::path& file, const std::string& path)>;

    explicit ResourceStore(std::filesystem::path assetsDir);

    /// Teaches every store of the process one kind of resource.
    template <class T> static void RegisterLoader(std::string extension, Loader loader) {
        Loaders()[typeid(T)] = {std::move(extension), std::move(loader)};
    }

    template <class T> std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadTyped(typeid(T), path));
    }
    /// Forgets a cached resource; the next Load reads it again.
    void Unload(std::string_view path);
    void UnloadAll();

    const std::filesystem::path& assetsDir() const { return m_assetsDir; }
    std::filesystem::path resourcesDir() const { return m_assetsDir / "Resources"; }

private:
    struct KindLoader {
        std::string extension;
        Loader load;
    };
    static std::map<std::type_index, KindLoader>& Loaders();
    std::shared_ptr<void> LoadTyped(std::type_index type, std::string_view path);

    std::filesystem::path m_assetsDir;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> m_cache;
    std::set<std::pair<std::type_index, std::string>> m_missing;
};

/// The running engine's resources.
class Resources {
public:
    template <class T> static std::shared_ptr<T> Load(std::string_view path) { return Store().Load<T>(path); }
    static void UnloadAsset(std::string_view path) { Store().Unload(path); }

private:
    static ResourceStore& Store();
};

/// Where the application's files are.
class Application {
public:
    enum class Platform { Desktop, Android, IPhone };
    static Platform platform();
    /// The folder of read-only data files shipped with the app (holds Datas/).
    static std::filesystem::path dataFolder();
    /// The folder of the user's own files (holds the preferences database).
    static std::filesystem::path persistentDataPath();
    static bool isFocused();
    /// Asks the running engine to end the game (see QuitRequest).
    static void Quit();
};

} // namespace engine
