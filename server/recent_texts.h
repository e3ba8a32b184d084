#pragma once
// The queued reports committed within the repeat window, found by endpoint, user and parameter
// text: the store's memory of what a report sent again would repeat. The reports table itself is
// the durable record, and the memory is made anew from it when the store opens, so recognising a
// repeat costs no index write on every commit. Entries are the rows' ids under a 64-bit hash of
// the text: the caller reads a candidate row to tell a repeat from a hash collision.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game::server {

class RecentTexts {
public:
    struct Row {
        int64_t id;
        int64_t receivedAt;
    };

    static uint64_t Key(std::string_view endpoint, std::string_view userId, std::string_view data);

    void Add(uint64_t key, Row row);
    /// The rows stored under `key` at `since` or later.
    std::vector<int64_t> Rows(uint64_t key, int64_t since) const;
    /// Forgets every entry stored before `since`.
    void ForgetBefore(int64_t since);
    /// Entries held.
    size_t size() const { return m_rows.size(); }

private:
    std::unordered_multimap<uint64_t, Row> m_rows;
};

} // namespace game::server
