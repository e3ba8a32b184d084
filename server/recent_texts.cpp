/*
 * Files report rows under a hash of their text and finds them again by key and time; several rows
 * may share a key.
 */
#include "server/recent_texts.h"

#include <functional>

namespace game::server {

uint64_t RecentTexts::Key(std::string_view endpoint, std::string_view userId, std::string_view data) {
    uint64_t key = 0;
    // Shifting the running key makes the order of the parts count. Keys live only in memory, so
    // std::hash may differ between runs.
    for (std::string_view part : {endpoint, userId, data})
        key ^= std::hash<std::string_view>{}(part) + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2);
    return key;
}

void RecentTexts::Add(uint64_t key, Row row) {
    m_rows.emplace(key, row);
}

std::vector<int64_t> RecentTexts::Rows(uint64_t key, int64_t since) const {
    std::vector<int64_t> rows;
    auto [it, end] = m_rows.equal_range(key);
    for (; it != end; ++it)
        if (it->second.receivedAt >= since) rows.push_back(it->second.id);
    return rows;
}

void RecentTexts::ForgetBefore(int64_t since) {
    std::erase_if(m_rows, [since](const auto& entry) { return entry.second.receivedAt < since; });
}

} // namespace game::server
