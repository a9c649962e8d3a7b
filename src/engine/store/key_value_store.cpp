/*
 * A change first goes into _pending, where an entry without a value stands for a deletion. Flush
 * writes it to SQLite on the calling thread or hands it to the writer, and _handedOver keeps a
 * copy until the writer reports it written. Reads ask _pending, then _handedOver, then the
 * database, so a change is visible at once wherever it is. Opening falls back in steps: a file
 * that is not a store is moved aside and its readable records carried over, and one that cannot be
 * written is only read. Failed writes return to _pending, and _status tells of the trouble, with a
 * revision that grows at each change.
 */
#include "engine/store/key_value_store.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/store/sqlite_database.h"
#include "engine/store/store_writer.h"

namespace gf {

using store::DbResult;
using store::Failure;
using store::SqliteDatabase;

namespace {

namespace fs = std::filesystem;

// The files SQLite keeps next to the store; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

// Appends to the whole name instead of replacing the extension, as SQLite does: "save.db" gives
// "save.db-wal".
fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.string() + std::string(suffix));
}

// Links are not followed, so a link whose target is gone still counts as a name in use.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string PlayerWords(Failure failure) {
    switch (failure) {
        case Failure::DiskFull:
            return "the disk is full";
        case Failure::ReadOnly:
            return "the data folder cannot be written";
        case Failure::NotAStore:
            return "the saved game is damaged";
        default:
            return "the saved game cannot be written";
    }
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

// A name next to `path` that nothing uses yet.
fs::path AsideName(const fs::path& path) {
    // Two moves within one second would get the same stamp, so the second takes "-2", the next
    // "-3". The "-wal" name must be free as well, because the companion files move under the new
    // name too.
    const std::string base = path.string() + ".unusable-" + UtcStamp();
    fs::path candidate = base;
    for (int n = 2; Exists(candidate) || Exists(WithSuffix(candidate, "-wal")); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Removes a file that opening just created and left empty: it was never the player's.
void RemoveIfCreatedEmpty(const fs::path& path, bool existedBefore) {
    std::error_code ec;
    if (!existedBefore && fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec)
        fs::remove(path, ec);
}

}  // namespace

// Only this first opening may move an unusable file aside. The flush then writes the records
// salvaged by that move, which wait in _pending.
KeyValueStore::KeyValueStore(const fs::path& path, Writing writing) : _path(path), _writing(writing) {
    if (_writing == Writing::OnWorker && !SqliteDatabase::ThreadSafe()) {
        LogInfo("SQLite was built without threads: the store writes on the calling thread");
        _writing = Writing::OnCaller;
    }
    Open(true);
    Flush();
}

KeyValueStore::KeyValueStore(InMemoryTag) : _path(":memory:") {
    DbResult result;
    _db = SqliteDatabase::Open(_path, SqliteDatabase::Mode::Memory, result);
    if (_db) result = _db->Configure();
    // Without a usable database the changes simply stay in _pending, where reads find them.
    _writable = _db && result.Ok();
    if (!_writable) {
        LogError("Cannot create an in-memory store: " + result.message + "; changes are kept without it");
        _db.reset();
    }
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(InMemoryTag{}));
}

// The hold is lifted so that changes kept back after a failure get a last try. Once the writer is
// idle, taking its progress brings failed writes back into _pending, so what is left there is
// exactly what is lost.
KeyValueStore::~KeyValueStore() {
    _holdAfterFailure = false;
    Flush();
    if (_writer) {
        _writer->WaitUntilIdle();
        TakeWriterProgress();
        _writer.reset();
    }
    if (_pending.empty()) return;
    std::string keys;
    for (const auto& [key, value] : _pending) keys += (keys.empty() ? "" : ", ") + key;
    LogError(Format("The store {0} could not be written before the game closed; these changes are lost: {1}",
                    _path.string(), keys));
}

// Also called by later flushes while the store is not writable, so each call starts from a closed
// state and sets _writable only at the very end of a successful opening.
void KeyValueStore::Open(bool mayMoveAside) {
    _writer.reset();  // only there while writable, so nothing is handed over to it now
    _db.reset();
    _writable = false;
    std::error_code ec;
    if (_path.has_parent_path()) fs::create_directories(_path.parent_path(), ec);
    // Noted before SQLite gets the path, since opening for writing can create these files, and the
    // clean-up below must tell new ones from those that were already there.
    const bool existed = Exists(_path);
    bool companionExisted[2] = {Exists(WithSuffix(_path, kCompanions[0])),
                                Exists(WithSuffix(_path, kCompanions[1]))};

    if (existed && !fs::is_regular_file(_path, ec)) {
        if (mayMoveAside) return MoveAside("it is not a file");
        NoteSaveProblem({Failure::ReadOnly, "the store's path is not a file"});
        return;
    }
    DbResult result;
    auto db = SqliteDatabase::Open(_path, SqliteDatabase::Mode::ReadWrite, result);
    if (db) result = db->Inspect();
    if (db && result.failure == Failure::NotAStore && mayMoveAside) {
        _db = std::move(db);  // read from it while moving it aside
        return MoveAside(result.message);
    }
    if (db && result.Ok()) {
        result = db->Configure();
        if (result.Ok()) {
            _db = std::move(db);
            _writable = true;
            if (_writing == Writing::OnWorker) _writer = std::make_unique<store::StoreWriter>(_path);
            _lastOpenError.clear();
            return;
        }
    }
    // It cannot be written: read what is there, and leave nothing behind that the player did not have.
    db.reset();
    // The database is already closed here, so no connection still uses the files being removed.
    RemoveIfCreatedEmpty(_path, existed);
    for (int i = 0; i < 2; ++i) RemoveIfCreatedEmpty(WithSuffix(_path, kCompanions[i]), companionExisted[i]);
    if (existed) OpenForReading(result);
    // Each flush retries the opening, so the same message is logged once and not again until it
    // changes or an opening succeeds.
    if (result.message != _lastOpenError) {
        _lastOpenError = result.message;
        LogError(Format("The store {0} cannot be written ({1}){2}", _path.string(), result.message,
                        existed ? "; its records are read as they are and the file is left unchanged"
                                : "; no file was created"));
    }
    NoteSaveProblem(result);
}

// Leaves _writable false in every case: a database opened here serves reads only, and changes go
// on waiting in _pending.
void KeyValueStore::OpenForReading(const DbResult& why) {
    for (auto mode : {SqliteDatabase::Mode::ReadOnly, SqliteDatabase::Mode::Immutable}) {
        DbResult result;
        auto db = SqliteDatabase::Open(_path, mode, result);
        if (db) result = db->Inspect();
        if (db && result.Ok()) {
            _db = std::move(db);
            return;
        }
        // A change already waiting under the same key is newer than the row from the file, so
        // try_emplace lets it stand.
        if (db && result.failure == Failure::NotAStore) {
            // Damaged, in a folder where it cannot be moved: play on with what can be read.
            for (auto& [key, value] : db->ReadableRows()) _pending.try_emplace(key, std::move(value));
            // This runs again at each retry, so the revision grows only when the reason is a new
            // one.
            if (_status.unusableReason != result.message) {
                _status.unusableReason = result.message;
                ++_status.revision;
            }
            return;
        }
    }
    LogError(Format("The store {0} cannot be read either ({1}); the game starts from its defaults",
                    _path.string(), why.message));
}

void KeyValueStore::MoveAside(const std::string& reason) {
    std::vector<std::pair<std::string, std::string>> rows;
    if (_db) rows = _db->ReadableRows();
    // The rows are read first and the connection closed next, so nothing holds the file when it is
    // renamed and a new store takes its name.
    _db.reset();
    const fs::path aside = AsideName(_path);
    std::error_code ec;
    fs::rename(_path, aside, ec);
    if (ec) {
        // Cannot even be renamed: the file stays exactly as it is and the session plays from memory.
        for (auto& [key, value] : rows) _pending.try_emplace(key, std::move(value));
        _status.unusableReason = reason;
        _status.salvagedRecords = rows.size();
        ++_status.revision;
        LogError(
            Format("The store {0} cannot be used ({1}) and cannot be moved aside ({2}); it has not been "
                   "changed. This session plays on with the {3} records read from it and saves nothing.",
                   _path.string(), reason, ec.message(), rows.size()));
        NoteSaveProblem({Failure::ReadOnly, ec.message()});
        return;
    }
    // The write-ahead log can hold records that the main file lacks, so it has to travel with it.
    // Left behind, it would sit under the name of the new store's own log.
    for (const char* companion : kCompanions) {
        std::error_code ignored;
        if (Exists(WithSuffix(_path, companion)))
            fs::rename(WithSuffix(_path, companion), WithSuffix(aside, companion), ignored);
    }
    for (auto& [key, value] : rows) _pending.try_emplace(key, std::move(value));
    _status.unusableReason = reason;
    _status.setAside = aside;
    _status.salvagedRecords = rows.size();
    ++_status.revision;
    LogError(
        Format("The store {0} cannot be used ({1}). It was moved, unchanged, to {2}; a new store starts "
               "with the {3} records that could still be read from it.",
               _path.string(), reason, aside.string(), rows.size()));
    // Without leave to move aside again, a second failure ends here instead of looping. The
    // salvaged records stay in _pending until the next flush.
    Open(false);
}

// Compares the words meant for the player, so different failures described alike do not raise the
// revision twice.
void KeyValueStore::NoteSaveProblem(const DbResult& why) {
    std::string words = PlayerWords(why.failure);
    if (words == _status.saveProblem) return;
    _status.saveProblem = std::move(words);
    ++_status.revision;
}

// True means that nothing waits in _pending. With a worker that says only that the changes were
// handed over, not that they are on disk.
bool KeyValueStore::Flush() {
    if (_writing == Writing::OnWorker) return HandOver();
    if (_pending.empty()) return true;
    // An in-memory store is left out because Open would take ":memory:" for the name of a file.
    if (!_writable && _path != ":memory:") Open(false);
    if (!_writable) return false;
    // _pending is emptied only after success, so a failed write loses nothing.
    DbResult result = _db->Write(_pending);
    // A journal that filled the disk gives its space back once moved into the file.
    if (result.failure == Failure::DiskFull && _db->Checkpoint().Ok()) result = _db->Write(_pending);
    if (!result.Ok()) {
        NoteWriteFailed(result);
        return false;
    }
    NoteWritten(_pending.size());
    _pending.clear();
    return true;
}

bool KeyValueStore::HandOver() {
    // Comes first so that changes from a failed write are back in _pending before anything new is
    // sent.
    TakeWriterProgress();
    if (_pending.empty()) return true;
    // After a failed write nothing is sent until a new change, a retry or the destructor lifts the
    // hold; otherwise each flush would repeat the failure.
    if (_holdAfterFailure) return false;
    if (!_writable) Open(false);
    if (!_writable) return false;
    // The values must be copied before _pending is moved away, so the batch number is worked out
    // ahead. This relies on the writer numbering its batches one by one.
    const std::uint64_t batch = _lastBatch + 1;
    for (const auto& [key, value] : _pending) _handedOver.insert_or_assign(key, HandedOver{value, batch});
    _lastBatch = _writer->Write(std::move(_pending));
    // A moved-from map may hold anything, so it is emptied explicitly.
    _pending.clear();
    return true;
}

void KeyValueStore::TakeWriterProgress() {
    if (!_writer || _handedOver.empty()) return;
    const store::StoreWriter::Progress progress = _writer->Poll();
    std::size_t written = 0;
    for (auto it = _handedOver.begin(); it != _handedOver.end();) {
        // A key carries the number of its latest batch. If batch 3 and batch 5 both set "a" and
        // the writer has finished 4, "a" stays, because its newest value is not written yet.
        if (it->second.batch > progress.written) {
            ++it;
            continue;
        }
        it = _handedOver.erase(it);
        ++written;
    }
    // Success is noted before failure, so when one poll brings both, the save problem is what
    // remains in the status.
    if (written > 0) NoteWritten(written);
    if (progress.failedFrom == 0) return;
    // What is still handed over came from the failed write on: it waits here again, under any
    // change made since.
    for (auto& [key, entry] : _handedOver) _pending.try_emplace(key, std::move(entry.value));
    _handedOver.clear();
    _writer->ClearFailure();
    _holdAfterFailure = true;
    NoteWriteFailed(progress.failure);
}

void KeyValueStore::NoteWritten(std::size_t count) {
    if (_status.saveProblem.empty()) return;
    LogInfo(Format("The store {0} saves again; {1} waiting changes are written", _path.string(), count));
    _status.saveProblem.clear();
    ++_status.revision;
}

// Logs only when the player's words change, so repeated failures of one kind do not fill the log.
void KeyValueStore::NoteWriteFailed(const DbResult& why) {
    const std::string before = _status.saveProblem;
    NoteSaveProblem(why);
    if (_status.saveProblem != before)
        LogError(
            Format("The store {0} cannot save right now ({1}). Changes waiting: {2}; they are kept in "
                   "memory, read back as saved, and written as soon as the store can.",
                   _path.string(), why.message, PendingWrites()));
}

// With a worker, true means the changes are on their way; WaitUntilWritten shows whether they
// arrived.
bool KeyValueStore::RetryPendingWrites() {
    _holdAfterFailure = false;
    Flush();
    return _pending.empty();
}

void KeyValueStore::WaitUntilWritten() {
    if (!_writer) return;
    _writer->WaitUntilIdle();
    // Writes that failed are back in _pending after this, so returning does not prove that all
    // changes were saved.
    TakeWriterProgress();
}

std::optional<std::string> KeyValueStore::GetString(std::string_view key) const {
    // An entry without a value is a deletion and answers "missing" right here; the database may
    // still hold the old record.
    if (auto it = _pending.find(key); it != _pending.end()) return it->second;
    if (auto it = _handedOver.find(key); it != _handedOver.end()) return it->second.value;
    if (!_db) return std::nullopt;
    DbResult result;
    auto value = _db->Get(key, result);
    if (!result.Ok())
        LogError(Format("Reading {0} from the store {1} failed: {2}", key, _path.string(), result.message));
    return value;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    auto v = GetString(key);
    // The fallback is for missing keys only: a stored empty string is returned as it is.
    return v ? *v : std::string(fallback);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return GetString(key).has_value();
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    _pending.insert_or_assign(std::string(key), std::string(value));
    // A new change is reason enough to try again after a failed write.
    _holdAfterFailure = false;
    ++_contentRevision;
    if (_transactionDepth == 0) Flush();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    // The deletion is recorded rather than the entry erased, or the database would never learn of
    // it and the old value would show again.
    _pending.insert_or_assign(std::string(key), std::nullopt);
    _holdAfterFailure = false;
    ++_contentRevision;
    if (_transactionDepth == 0) Flush();
}

// Transactions only group writes: they can be nested, and the flush comes when the outermost one
// ends. There is no rollback, so changes made before an early exit are written too.
KeyValueStore::Transaction::Transaction(KeyValueStore& store) : _store(store) {
    ++_store._transactionDepth;
}

KeyValueStore::Transaction::~Transaction() {
    if (--_store._transactionDepth == 0) _store.Flush();
}

}  // namespace gf
