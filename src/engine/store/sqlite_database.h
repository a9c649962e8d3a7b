#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace gf::store {

// What went wrong in a call into the database, sorted by what the store does about it.
enum class Failure {
    None,
    DiskFull,   // retry later: space may come back
    ReadOnly,   // the file or its folder cannot be written
    NotAStore,  // not a database, damaged, or another program's tables: set it aside
    Other,
};

struct DbResult {
    Failure failure = Failure::None;
    std::string message;  // SQLite's own words, for the log
    bool Ok() const { return failure == Failure::None; }
};

// Changes waiting to be written: key -> new value, or nothing for a deleted key.
using Changes = std::map<std::string, std::optional<std::string>, std::less<>>;

// One SQLite file holding the table kv(key TEXT PRIMARY KEY, value TEXT NOT NULL). Keeps SQLite's
// header out of everything else.
class SqliteDatabase {
public:
    // Existing: read and write a file that is there, never creating one.
    enum class Mode { ReadWrite, Existing, ReadOnly, Immutable, Memory };

    // False when this SQLite was built without thread support: then one connection, one thread.
    static bool ThreadSafe();

    static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& path, Mode mode,
                                                DbResult& result);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Reads without writing anything: the file must be a sound database that is empty or has our kv
    // table. A file that fails here has not been changed.
    DbResult Inspect();
    // WAL journal, full sync, the kv table. Writes to the file.
    DbResult Configure();

    // Nothing for a missing key (or a database without the table yet).
    std::optional<std::string> Get(std::string_view key, DbResult& result);
    // All changes in one transaction: all or none reach the file.
    DbResult Write(const Changes& changes);
    // Moves the journal into the file and empties it; frees the space a long journal took.
    DbResult Checkpoint();
    // Every row that can still be read, for salvaging a damaged store.
    std::vector<std::pair<std::string, std::string>> ReadableRows();

private:
    explicit SqliteDatabase(sqlite3* db) : _db(db) {}
    DbResult Exec(const char* sql);
    DbResult Error(int code) const;
    bool Prepare(const char* sql, sqlite3_stmt*& statement);

    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _delete = nullptr;
};

}  // namespace gf::store
