/*
 * Loads resources by type and path and answers questions about the application through the running
 * engine. LoadTyped looks in the cache, then among the known misses, and only then on disk.
 * Unloading clears both records, so a later load tries the disk again. The loaders are shared by
 * the whole process, while the caches belong to a single store.
 */
#include "engine/res/resources.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"
#include "engine/loop/quit_request.h"

namespace engine {

ResourceStore::ResourceStore(std::filesystem::path assetsDir) : m_assetsDir(std::move(assetsDir)) {}

std::shared_ptr<void> ResourceStore::LoadTyped(std::type_index type, std::string_view path) {
    if (path.empty()) return nullptr;
    // The type is part of the key, so one path loaded as two types gives two entries, and Load
    // casts the void pointer back to the type it was stored under.
    auto key = std::make_pair(type, std::string(path));
    if (auto it = m_cache.find(key); it != m_cache.end()) return it->second;
    if (m_missing.contains(key)) return nullptr;
    auto loader = Loaders().find(type);
    // Unlike a missing file, an unregistered type throws, and it is not noted as a miss, so
    // registering the loader later is enough.
    if (loader == Loaders().end()) throw EngineError("no loader for this kind of resource: " + key.second);
    const std::filesystem::path file = resourcesDir() / (key.second + loader->second.extension);
    const bool exists = std::filesystem::exists(file);
    std::shared_ptr<void> loaded = exists ? loader->second.load(file, key.second) : nullptr;
    if (!loaded) {
        if (exists)
            Log::Warn("resource '{}' is unreadable: {} is not a valid {} file", key.second, file.string(),
                      loader->second.extension.substr(1));
        else
            Log::Warn("resource '{}' not found under {}", key.second, resourcesDir().string());
        // Remembered so that later loads neither search the disk nor repeat the warning.
        m_missing.insert(key);
        return nullptr;
    }
    m_cache.emplace(std::move(key), loaded);
    return loaded;
}

std::map<std::type_index, ResourceStore::KindLoader>& ResourceStore::Loaders() {
    // Built on first use, so loaders can be registered during static initialisation in whatever
    // order that runs.
    static std::map<std::type_index, KindLoader> loaders;
    return loaders;
}

void ResourceStore::Unload(std::string_view path) {
    // Matches the path alone, dropping the entries of all types under it. Callers that still hold
    // the shared pointer keep the resource alive.
    std::erase_if(m_cache, [&](const auto& entry) { return entry.first.second == path; });
    std::erase_if(m_missing, [&](const auto& entry) { return entry.second == path; });
}

void ResourceStore::UnloadAll() {
    m_cache.clear();
    m_missing.clear();
}

ResourceStore& Resources::Store() { return Engine::Current().resources(); }

Application::Platform Application::platform() {
#if defined(__ANDROID__)
    return Platform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return Platform::IPhone;
#else
    return Platform::Desktop;
#endif
}

std::filesystem::path Application::dataFolder() { return Engine::Current().resources().assetsDir(); }
std::filesystem::path Application::persistentDataPath() { return Engine::Current().options().dataDir; }
bool Application::isFocused() { return Engine::Current().input().hasFocus(); }
void Application::Quit() {
    Engine::Current().Service<QuitRequest>().Request();
}

} // namespace engine
