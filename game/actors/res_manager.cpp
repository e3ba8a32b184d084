#include "game/actors/res_manager.h"

#include <algorithm>

namespace game {

ResManager::Entry ResManager::Load(std::string_view path, std::type_index type,
                                   const std::function<std::shared_ptr<void>(std::string_view)>& load) {
    if (path.empty()) return {};
    if (auto it = m_cache.find(path); it != m_cache.end()) {
        // Held here before the trim, so that the asset asked for is returned even when the trim
        // releases its entry.
        Entry cached = it->second;
        ClearUp();
        return cached;
    }
    Entry loaded{type, load(path)};
    m_cache.emplace(std::string(path), loaded);
    m_listName.emplace_back(path);
    return loaded;
}

void ResManager::UnloadResource(std::string_view path) {
    auto it = m_cache.find(path);
    if (it == m_cache.end()) return;
    engine::Resources::UnloadAsset(path);
    m_cache.erase(it);
    std::erase(m_listName, path);
}

void ResManager::ClearUp() {
    while (m_listName.size() > kBound) UnloadResource(std::string(m_listName.front()));
}

} // namespace game
