#pragma once
// The cache of loaded resources in front of the engine's loader: each path is loaded once (a
// failed load is remembered too) and the oldest entries are released once more than 50 are held.

#include "game/core/singleton.h"

#include "engine/res/resources.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace game {

class ResManager final : public Singleton<ResManager> {
public:
    /// The cache is trimmed back to this many entries.
    static constexpr size_t kBound = 50;

    /// The asset of type T at `path`, or nullptr when there is none (or the path is cached with
    /// another type). A cached path trims the cache first and then gives its cached asset.
    template <class T> std::shared_ptr<T> LoadResource(std::string_view path) {
        const Entry entry = Load(path, typeid(T), [](std::string_view p) {
            return std::static_pointer_cast<void>(engine::Resources::Load<T>(p));
        });
        return entry.type == std::type_index(typeid(T)) ? std::static_pointer_cast<T>(entry.asset) : nullptr;
    }
    /// Releases one cached path (the engine unloads it too); nothing when it is not cached.
    void UnloadResource(std::string_view path);
    /// Releases the oldest paths while more than kBound are cached.
    void ClearUp();

    /// Cached paths in the order of their first load.
    const std::vector<std::string>& listName() const { return m_listName; }
    bool IsCached(std::string_view path) const { return m_cache.find(path) != m_cache.end(); }

private:
    friend class Singleton<ResManager>;
    ResManager() = default;

    struct Entry {
        std::type_index type = typeid(void);
        std::shared_ptr<void> asset; // none when the load failed
    };
    Entry Load(std::string_view path, std::type_index type,
               const std::function<std::shared_ptr<void>(std::string_view)>& load);

    std::map<std::string, Entry, std::less<>> m_cache;
    std::vector<std::string> m_listName;
};

} // namespace game
