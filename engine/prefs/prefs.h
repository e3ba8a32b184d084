#pragma once
// Stored preferences: integer and text entries by key, in a SQLite database in the user's data
// folder. Every set is its own committed transaction in write-ahead-log mode, so a value that was
// set survives the process being killed right afterwards. Reads come from memory.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
public:
    enum class Kind { None, Int, String };

    /// How every write is made durable; other tables in the same database use it too. WAL with
    /// NORMAL sync: each commit is in the file before the call returns (safe against a killed
    /// process) without an fsync per value.
    static constexpr const char* kDurability = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";

    /// Opens (or creates) the store. A file that is not a database is moved aside to
    /// "<file>.broken-<time>" with a log line, and an empty store starts in its place.
    explicit PrefsStore(std::filesystem::path file);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// The entry, or `fallback` when the key is missing or holds a text.
    int GetInt(std::string_view key, int fallback = 0) const;
    /// The entry, or `fallback` when the key is missing or holds an integer.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    Kind KindOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& file() const { return m_file; }

private:
    struct Entry {
        Kind kind = Kind::None;
        int64_t number = 0;
        std::string text;
    };
    bool Open();
    void Close();
    void Write(std::string_view key, const Entry& e);
    const Entry* Lookup(std::string_view key) const;

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    std::unordered_map<std::string, Entry> m_entries;
};

/// The running engine's preferences.
class Prefs {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static PrefsStore::Kind KindOf(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};

} // namespace engine
