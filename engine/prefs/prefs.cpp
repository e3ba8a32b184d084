/*
 * Loads the whole prefs table into a map when the store opens and answers reads from that map
 * alone, while each change goes to SQLite first and then to the map. The constructor runs Open
 * and, should that fail, sets the file aside and tries once more. Open also prepares the two
 * statements that Write and DeleteKey reuse, so both rely on it having succeeded. The static Prefs
 * calls forward to the running engine's store.
 */
#include "engine/prefs/prefs.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/loop/engine.h"

#include <sqlite3.h>

#include <chrono>

namespace engine {

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "number INTEGER, text TEXT) WITHOUT ROWID";
} // namespace

PrefsStore::PrefsStore(std::filesystem::path file) : m_file(std::move(file)) {
    // The error code keeps a failure here from throwing; a folder that could not be made shows up
    // as Open failing.
    std::error_code ec;
    std::filesystem::create_directories(m_file.parent_path(), ec);
    if (Open()) return;
    // Open can fail halfway, with a handle or a statement already made; these must go before the
    // file is renamed and m_db is filled again.
    Close();
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    const std::filesystem::path aside = m_file.string() + ".broken-" + std::to_string(stamp);
    Log::Error("the preferences file {} is not a readable database; moved it to {} and started afresh",
               m_file.string(), aside.string());
    std::filesystem::rename(m_file, aside, ec);
    // These side files belong to the database just moved aside. Left in place, they would sit
    // under the very names SQLite looks for beside the new one.
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(m_file.string() + suffix, ec);
    // A failed Open may have read some rows before it hit the error; the fresh store must not show
    // them.
    m_entries.clear();
    if (!Open()) throw EngineError("cannot create the preferences database " + m_file.string());
}

PrefsStore::~PrefsStore() { Close(); }

bool PrefsStore::Open() {
    if (sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(m_db, 2000);
    if (sqlite3_exec(m_db, kDurability, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    if (sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;

    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT key, kind, number, text FROM prefs", -1, &select, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        Entry e;
        const int kind = sqlite3_column_int(select, 1);
        // Write stores 1 for an integer and 2 for a text; a row with any number but 1 is read as a
        // text.
        e.kind = kind == 1 ? Kind::Int : Kind::String;
        e.number = sqlite3_column_int64(select, 2);
        // A NULL column yields a null pointer, which std::string cannot be built from, so the text
        // then stays empty.
        if (const unsigned char* t = sqlite3_column_text(select, 3)) e.text = reinterpret_cast<const char*>(t);
        m_entries[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] = std::move(e);
    }
    sqlite3_finalize(select);
    // The loop ends on the first code that is not a row. Only SQLITE_DONE means the table was read
    // to its end; anything else makes Open fail.
    if (rc != SQLITE_DONE) return false;

    return sqlite3_prepare_v2(m_db,
                              "INSERT INTO prefs (key, kind, number, text) VALUES (?1, ?2, ?3, ?4) "
                              "ON CONFLICT(key) DO UPDATE SET kind = ?2, number = ?3, text = ?4",
                              -1, &m_upsert, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(m_db, "DELETE FROM prefs WHERE key = ?1", -1, &m_delete, nullptr) == SQLITE_OK;
}

// Statements are finalized before the connection, because sqlite3_close refuses to close while any
// are outstanding. Finalizing null does nothing and the pointers are reset, so this works after a
// partial Open and may be followed by another one.
void PrefsStore::Close() {
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    m_upsert = m_delete = nullptr;
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

// The pointer leads into m_entries and holds only until that entry is erased.
const PrefsStore::Entry* PrefsStore::Lookup(std::string_view key) const {
    auto it = m_entries.find(std::string(key));
    return it == m_entries.end() ? nullptr : &it->second;
}

int PrefsStore::GetInt(std::string_view key, int fallback) const {
    const Entry* e = Lookup(key);
    return e && e->kind == Kind::Int ? static_cast<int>(e->number) : fallback;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    const Entry* e = Lookup(key);
    return e && e->kind == Kind::String ? e->text : std::string(fallback);
}

bool PrefsStore::HasKey(std::string_view key) const { return Lookup(key) != nullptr; }

PrefsStore::Kind PrefsStore::KindOf(std::string_view key) const {
    const Entry* e = Lookup(key);
    return e ? e->kind : Kind::None;
}

// Replaces the entry whatever its kind was: after SetInt on a key that held a text, GetString
// returns its fallback and the old text is gone from the row as well.
void PrefsStore::SetInt(std::string_view key, int value) {
    Entry e{Kind::Int, value, {}};
    Write(key, e);
    m_entries[std::string(key)] = std::move(e);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Entry e{Kind::String, 0, std::string(value)};
    Write(key, e);
    m_entries[std::string(key)] = std::move(e);
}

// A failure is logged and not returned, so the setters update the map either way. The reset comes
// first because a statement that has been stepped cannot be bound again until it is reset.
void PrefsStore::Write(std::string_view key, const Entry& e) {
    sqlite3_reset(m_upsert);
    sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(m_upsert, 2, e.kind == Kind::Int ? 1 : 2);
    sqlite3_bind_int64(m_upsert, 3, e.number);
    sqlite3_bind_text(m_upsert, 4, e.text.data(), static_cast<int>(e.text.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(m_upsert) != SQLITE_DONE)
        Log::Error("could not store the preference '{}' in {}: {}", key, m_file.string(), sqlite3_errmsg(m_db));
}

// A missing key is no error: the statement matches no row and still ends with SQLITE_DONE, and the
// erase does nothing.
void PrefsStore::DeleteKey(std::string_view key) {
    sqlite3_reset(m_delete);
    sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(m_delete) != SQLITE_DONE)
        Log::Error("could not delete the preference '{}' in {}: {}", key, m_file.string(), sqlite3_errmsg(m_db));
    m_entries.erase(std::string(key));
}

void PrefsStore::DeleteAll() {
    if (sqlite3_exec(m_db, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::Error("could not clear the preferences in {}: {}", m_file.string(), sqlite3_errmsg(m_db));
    m_entries.clear();
}

int Prefs::GetInt(std::string_view key, int fallback) { return Engine::Current().prefs().GetInt(key, fallback); }
std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    return Engine::Current().prefs().GetString(key, fallback);
}
void Prefs::SetInt(std::string_view key, int value) { Engine::Current().prefs().SetInt(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Engine::Current().prefs().SetString(key, value); }
bool Prefs::HasKey(std::string_view key) { return Engine::Current().prefs().HasKey(key); }
PrefsStore::Kind Prefs::KindOf(std::string_view key) { return Engine::Current().prefs().KindOf(key); }
void Prefs::DeleteKey(std::string_view key) { Engine::Current().prefs().DeleteKey(key); }
void Prefs::DeleteAll() { Engine::Current().prefs().DeleteAll(); }

} // namespace engine
