#include "engine/store/key_value_store.h"

#include <sqlite3.h>

#include "engine/log/log.h"

namespace gf {

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    ~Impl() {
        sqlite3_finalize(get);
        sqlite3_finalize(set);
        sqlite3_finalize(del);
        if (db) sqlite3_close(db);
    }
};

namespace {
std::string Describe(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

void Exec(sqlite3* db, const char* sql, const std::string& where) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : Describe(db);
        sqlite3_free(err);
        throw StoreError("The settings store " + where + " cannot be used: " + msg);
    }
}
}  // namespace

KeyValueStore::KeyValueStore(const std::filesystem::path& path)
    : _impl(std::make_unique<Impl>()), _path(path) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    int rc = sqlite3_open_v2(path.c_str(), &_impl->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK)
        throw StoreError("The settings store " + path.string() + " cannot be opened: " + Describe(_impl->db));
    Prepare();
}

KeyValueStore::KeyValueStore(InMemoryTag) : _impl(std::make_unique<Impl>()), _path(":memory:") {
    if (sqlite3_open(":memory:", &_impl->db) != SQLITE_OK)
        throw StoreError("Cannot create an in-memory store");
    Prepare();
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(InMemoryTag{}));
}

KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::Prepare() {
    std::string where = _path.string();
    sqlite3_busy_timeout(_impl->db, 2000);
    // Reading the schema first fails cleanly on a file that is not a database, before anything is written.
    Exec(_impl->db, "SELECT count(*) FROM sqlite_master", where);
    if (_path != ":memory:") Exec(_impl->db, "PRAGMA journal_mode=WAL", where);
    Exec(_impl->db, "PRAGMA synchronous=FULL", where);
    Exec(_impl->db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)", where);
    auto prep = [&](const char* sql, sqlite3_stmt** out) {
        if (sqlite3_prepare_v2(_impl->db, sql, -1, out, nullptr) != SQLITE_OK)
            throw StoreError("The settings store " + where + " cannot be used: " + Describe(_impl->db));
    };
    prep("SELECT value FROM kv WHERE key = ?1", &_impl->get);
    prep("INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
         &_impl->set);
    prep("DELETE FROM kv WHERE key = ?1", &_impl->del);
}

std::optional<std::string> KeyValueStore::GetString(std::string_view key) const {
    sqlite3_stmt* s = _impl->get;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::string> out;
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        out = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    } else if (rc != SQLITE_DONE) {
        LogError("Reading " + std::string(key) + " from the settings store failed: " + Describe(_impl->db));
    }
    sqlite3_reset(s);
    return out;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    auto v = GetString(key);
    return v ? *v : std::string(fallback);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return GetString(key).has_value();
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    sqlite3_stmt* s = _impl->set;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        throw StoreError("Writing " + std::string(key) +
                         " to the settings store failed: " + Describe(_impl->db));
}

void KeyValueStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* s = _impl->del;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        throw StoreError("Deleting " + std::string(key) +
                         " from the settings store failed: " + Describe(_impl->db));
}

}  // namespace gf
