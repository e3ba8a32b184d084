#pragma once
// The tables of the development server's database, and the steps that bring a database written by
// an earlier version of the server up to date (its version is SQLite's user_version).

#include <string>

struct sqlite3;

namespace game::server {

class StoreSchema {
public:
    static constexpr int kVersion = 3;
    /// Creates the tables, or updates those of an older version; throws StoreError naming `file`.
    static void SetUp(sqlite3* db, const std::string& file);
};

} // namespace game::server
