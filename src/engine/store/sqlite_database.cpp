/*
 * Wraps one SQLite connection and turns its result codes into the few failures the store acts on.
 * A connection starts in Open. For a file of unknown state, Inspect comes next because it only
 * reads, and Configure follows because it writes. Get and Write then share statements that are
 * prepared on first use and kept until the destructor. ReadableRows stands apart from that path:
 * it takes what it can from a damaged file and reports no error.
 */
#include "engine/store/sqlite_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace gf::store {

namespace {

// The low byte of an extended code is its primary code, so one case covers the whole family: 1032
// (a read-only variant) & 0xff is 8, SQLITE_READONLY. A busy or locked database falls to Other.
Failure Classify(int code) {
    switch (code & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return Failure::None;
        case SQLITE_FULL:
            return Failure::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return Failure::ReadOnly;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Failure::NotAStore;
        default:
            return Failure::Other;
    }
}

// A file name as an SQLite URI ("file:" + path with the URI's own characters escaped).
std::string FileUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    // The byte must be unsigned: a negative char would print as more than two hex digits and be
    // cut short. A '#' becomes %23, which with its ending null just fills the four chars.
    for (unsigned char c : path.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri;
}

// The length comes from SQLite, not from a search for the ending null, so text with a zero byte
// inside arrives whole; ReadableRows relies on that. It is asked after the text, so that it counts
// the UTF-8 form. NULL gives an empty string.
std::string Text(sqlite3_stmt* statement, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

void Bind(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view need not outlive this
    // call.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Success here does not prove the file is a database: SQLite puts off reading the header until the
// first statement, so foreign content shows up in Inspect.
std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& path, Mode mode,
                                                     DbResult& result) {
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    switch (mode) {
        case Mode::ReadWrite:
            rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            break;
        case Mode::Existing:
            rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
            break;
        case Mode::ReadOnly:
            rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
            break;
        case Mode::Immutable:
            // Reads a file whose folder cannot hold the journal's shared-memory file.
            rc = sqlite3_open_v2((FileUri(path) + "?immutable=1").c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            break;
        case Mode::Memory:
            rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            break;
    }
    if (rc != SQLITE_OK) {
        // A failed open can still leave a handle, which holds the message and has to be closed.
        // The message is copied into the result first, since closing frees it.
        result = {Classify(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
        if (result.failure == Failure::None) result.failure = Failure::Other;
        sqlite3_close(db);
        return nullptr;
    }
    // A lock held by another connection is waited for up to two seconds before a call fails as
    // busy.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_extended_result_codes(db, 1);
    result = {};
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db));
}

SqliteDatabase::~SqliteDatabase() {
    // Statements go before the connection: sqlite3_close refuses to close while one is left. Those
    // never prepared are null, which finalize ignores.
    sqlite3_finalize(_get);
    sqlite3_finalize(_set);
    sqlite3_finalize(_delete);
    sqlite3_close(_db);
}

DbResult SqliteDatabase::Error(int code) const {
    DbResult result{Classify(code), sqlite3_errmsg(_db)};
    // Callers come here with codes that are no error in themselves, such as SQLITE_DONE where a
    // row was required. Those must still not pass as Ok.
    if (result.failure == Failure::None) result.failure = Failure::Other;
    return result;
}

DbResult SqliteDatabase::Exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &err);
    if (rc == SQLITE_OK) return {};
    DbResult result{Classify(rc), err ? err : sqlite3_errmsg(_db)};
    sqlite3_free(err);
    if (result.failure == Failure::None) result.failure = Failure::Other;
    return result;
}

bool SqliteDatabase::Prepare(const char* sql, sqlite3_stmt*& statement) {
    // A failed prepare leaves the pointer null, so the next call tries again. That is how Get
    // begins to work on the same connection once the table exists.
    if (statement) return true;
    return sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr) == SQLITE_OK;
}

// Reading the table list comes first, as it already fails on a file that is not a database. The
// names are judged only after the damage check.
DbResult SqliteDatabase::Inspect() {
    sqlite3_stmt* tables = nullptr;
    int rc =
        sqlite3_prepare_v2(_db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &tables, nullptr);
    if (rc != SQLITE_OK) return Error(rc);
    std::set<std::string> names;
    while ((rc = sqlite3_step(tables)) == SQLITE_ROW) names.insert(Text(tables, 0));
    sqlite3_finalize(tables);
    if (rc != SQLITE_DONE) return Error(rc);

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return Error(rc);
    // One row is enough: a sound file gives the single row "ok", a damaged one gives its first
    // problem there.
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? Text(check, 0) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return Error(rc);
    if (verdict != "ok") return {Failure::NotAStore, "the file is damaged (" + verdict + ")"};

    // A database with no tables passes, and Configure creates kv in it.
    if (names.empty()) return {};
    if (!names.count("kv")) {
        std::string list;
        for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
        return {Failure::NotAStore, "it holds another program's tables (" + list + ")"};
    }
    sqlite3_stmt* columns = nullptr;
    rc = sqlite3_prepare_v2(_db, "SELECT name FROM pragma_table_info('kv')", -1, &columns, nullptr);
    if (rc != SQLITE_OK) return Error(rc);
    std::set<std::string> columnNames;
    while ((rc = sqlite3_step(columns)) == SQLITE_ROW) columnNames.insert(Text(columns, 0));
    sqlite3_finalize(columns);
    if (rc != SQLITE_DONE) return Error(rc);
    // Comparing sets ignores column order, but a missing or extra column fails.
    if (columnNames != std::set<std::string>{"key", "value"})
        return {Failure::NotAStore, "its table kv has columns of another program"};
    return {};
}

bool SqliteDatabase::ThreadSafe() {
    return sqlite3_threadsafe() != 0;
}

DbResult SqliteDatabase::Configure() {
    // The journal mode reads back what it is: "wal", or the old mode when it could not be changed.
    sqlite3_stmt* journal = nullptr;
    int rc = sqlite3_prepare_v2(_db, "PRAGMA journal_mode=WAL", -1, &journal, nullptr);
    if (rc != SQLITE_OK) return Error(rc);
    rc = sqlite3_step(journal);
    std::string mode = rc == SQLITE_ROW ? Text(journal, 0) : "";
    sqlite3_finalize(journal);
    if (rc != SQLITE_ROW) return Error(rc);
    // A database in memory cannot use WAL and answers "memory", which is accepted.
    if (mode != "wal" && mode != "memory")
        return {Failure::ReadOnly, "the journal cannot be kept next to the file"};
    if (DbResult r = Exec("PRAGMA synchronous=FULL"); !r.Ok()) return r;
    // The records take a few pages: a journal of SQLite's default 4 MB would fill a small disk with
    // old copies of them, and a full disk cannot take the checkpoint that would give the space back.
    if (DbResult r = Exec("PRAGMA wal_autocheckpoint=16"); !r.Ok()) return r;
    // A checkpoint leaves the journal file at its length for reuse; this limit in bytes has it cut
    // back. With pages of 4096 bytes, the 16 pages above come to the same 65536.
    if (DbResult r = Exec("PRAGMA journal_size_limit=65536"); !r.Ok()) return r;
    return Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
}

std::optional<std::string> SqliteDatabase::Get(std::string_view key, DbResult& result) {
    result = {};
    if (!Prepare("SELECT value FROM kv WHERE key = ?1", _get)) return std::nullopt;  // no table yet
    sqlite3_reset(_get);
    Bind(_get, 1, key);
    std::optional<std::string> out;
    int rc = sqlite3_step(_get);
    if (rc == SQLITE_ROW)
        out = Text(_get, 0);
    else if (rc != SQLITE_DONE)
        result = Error(rc);
    // Resetting ends the read. A statement left on its row would hold an old snapshot and keep
    // checkpoints from emptying the journal.
    sqlite3_reset(_get);
    return out;
}

DbResult SqliteDatabase::Write(const Changes& changes) {
    if (!Prepare(
            "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            _set) ||
        !Prepare("DELETE FROM kv WHERE key = ?1", _delete))
        return Error(sqlite3_errcode(_db));
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
    // halfway through the changes.
    if (DbResult r = Exec("BEGIN IMMEDIATE"); !r.Ok()) return r;
    for (const auto& [key, value] : changes) {
        // No value means delete, while an empty string is stored as a value. With a -> "1" and b
        // -> nothing, a is inserted or updated and b is removed; deleting an absent key also ends
        // in SQLITE_DONE.
        sqlite3_stmt* s = value ? _set : _delete;
        sqlite3_reset(s);
        Bind(s, 1, key);
        if (value) Bind(s, 2, *value);
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) {
            // The error is taken before the rollback, which would replace SQLite's message. Some
            // errors, a full disk among them, can make SQLite roll back by itself; autocommit is
            // then on again and a second ROLLBACK would fail.
            DbResult failed = Error(rc);
            if (!sqlite3_get_autocommit(_db)) Exec("ROLLBACK");
            return failed;
        }
    }
    DbResult committed = Exec("COMMIT");
    // A COMMIT that fails can leave the transaction open, and the next BEGIN would then be
    // refused.
    if (!committed.Ok() && !sqlite3_get_autocommit(_db)) Exec("ROLLBACK");
    return committed;
}

// Must run outside a transaction. StoreWriter::WriteBatch can call it straight after a failed
// Write because Write has rolled back by then.
DbResult SqliteDatabase::Checkpoint() {
    return Exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

std::vector<std::pair<std::string, std::string>> SqliteDatabase::ReadableRows() {
    std::vector<std::pair<std::string, std::string>> rows;
    std::set<std::string> seen;
    // Lets SQLite read the pages that are there of a file shorter than its header says.
    Exec("PRAGMA writable_schema=ON");
    // Reading from both ends gets past one damaged page in the middle.
    for (const char* sql : {"SELECT key, value FROM kv", "SELECT key, value FROM kv ORDER BY rowid DESC"}) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(_db, sql, -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            continue;
        }
        // An error ends this pass but keeps the rows gathered so far. If row 5 of 10 cannot be
        // read, the first pass gives 1 to 4 and the second 10 down to 6.
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Text would turn a NULL into an empty string, and the row would look like a real
            // record.
            if (sqlite3_column_type(s, 0) == SQLITE_NULL || sqlite3_column_type(s, 1) == SQLITE_NULL)
                continue;
            std::string key = Text(s, 0);
            std::string value = Text(s, 1);
            // Pages missing from the end of the file read as zeros; no stored text holds one.
            if (key.find('\0') != std::string::npos || value.find('\0') != std::string::npos) continue;
            // A key met again is skipped, so the value from the earlier pass stands.
            if (seen.insert(key).second) rows.emplace_back(std::move(key), std::move(value));
        }
        sqlite3_finalize(s);
    }
    return rows;
}

}  // namespace gf::store
