#include "server/store_schema.h"

#include "server/server_store.h"

#include <sqlite3.h>

namespace game::server {

namespace {

// Version 0: the first server's tables.
const char* kTables = R"sql(
CREATE TABLE IF NOT EXISTS reports (
  id INTEGER PRIMARY KEY,
  endpoint TEXT NOT NULL,
  user_id TEXT NOT NULL,
  client_time INTEGER NOT NULL,
  received_at INTEGER NOT NULL,
  data TEXT NOT NULL,
  params TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS players (
  user_id TEXT PRIMARY KEY,
  info TEXT NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS orders (
  order_id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  item_id TEXT NOT NULL,
  money TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  confirmed_at INTEGER NOT NULL DEFAULT 0
);
)sql";

// Version 1: repeats are recognised. Each report keeps the MD5 of its parameter text (empty for
// the reports stored before), and every signed request that changed something is remembered
// with its answer.
const char* kToVersion1 = R"sql(
ALTER TABLE reports ADD COLUMN data_md5 TEXT NOT NULL DEFAULT '';
CREATE INDEX reports_by_text ON reports (endpoint, user_id, data_md5, received_at);
CREATE TABLE signed_requests (
  sign TEXT NOT NULL,
  time INTEGER NOT NULL,
  path TEXT NOT NULL,
  reply TEXT NOT NULL,
  PRIMARY KEY (sign, time)
) WITHOUT ROWID;
PRAGMA user_version = 1;
)sql";

// Version 2: payments. An order records when the payment provider reported it paid and how many
// confirmations were asked for it.
const char* kToVersion2 = R"sql(
ALTER TABLE orders ADD COLUMN paid_at INTEGER NOT NULL DEFAULT 0;
ALTER TABLE orders ADD COLUMN checks INTEGER NOT NULL DEFAULT 0;
PRAGMA user_version = 2;
)sql";

// Version 3: a queued report sent again is found in the store's memory of the day's reports, made
// anew from this table when it opens; the index on the texts and their MD5s, which cost a write on
// every commit, go.
const char* kToVersion3 = R"sql(
DROP INDEX IF EXISTS reports_by_text;
ALTER TABLE reports DROP COLUMN data_md5;
PRAGMA user_version = 3;
)sql";

void Exec(sqlite3* db, const std::string& file, const char* sql, const char* what) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return;
    const std::string msg = error ? error : "unknown error";
    sqlite3_free(error);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw StoreError(file + ": " + what + ": " + msg);
}

int UserVersion(sqlite3* db, const std::string& file) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr) != SQLITE_OK)
        throw StoreError(file + ": cannot read the database's version: " + sqlite3_errmsg(db));
    const int version = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    if (version < 0) throw StoreError(file + ": cannot read the database's version: " + sqlite3_errmsg(db));
    return version;
}

} // namespace

void StoreSchema::SetUp(sqlite3* db, const std::string& file) {
    Exec(db, file, "BEGIN IMMEDIATE", "cannot set up the database");
    const int version = UserVersion(db, file);
    if (version > kVersion) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw StoreError(file + ": written by a newer server (database version " + std::to_string(version) +
                         ", this server knows " + std::to_string(kVersion) + ")");
    }
    Exec(db, file, kTables, "cannot set up the database");
    if (version < 1) Exec(db, file, kToVersion1, "cannot bring the database to version 1");
    if (version < 2) Exec(db, file, kToVersion2, "cannot bring the database to version 2");
    if (version < 3) Exec(db, file, kToVersion3, "cannot bring the database to version 3");
    Exec(db, file, "COMMIT", "cannot set up the database");
}

} // namespace game::server
