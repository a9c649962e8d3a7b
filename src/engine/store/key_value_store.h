#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/store_writing.h"

namespace gf {

namespace store {
class SqliteDatabase;
class StoreWriter;
struct DbResult;
}  // namespace store

// What the player should hear about the store. `revision` goes up with every change, so a notice
// can tell that something new happened.
struct StoreStatus {
    // Why writes do not reach the file right now, in the player's words ("the disk is full");
    // empty while they do.
    std::string saveProblem;
    // A store found unusable at start: why, where it was moved (empty when it could not be moved)
    // and how many records could still be read from it.
    std::string unusableReason;
    std::filesystem::path setAside;
    std::size_t salvagedRecords = 0;
    unsigned revision = 0;
};

// The settings store that survives restarts: string keys to string values in one SQLite file
// (table kv, WAL journal, one transaction per write, so a crash never leaves half a record).
//
// It never stops the game. A write that cannot reach the file (full disk, read-only folder) is
// kept in memory, served to later reads as if saved, and written with the next write or the next
// RetryPendingWrites. A file that is not a store (not a database, damaged, another program's
// tables, a folder) is never deleted or changed: it is moved aside under a new name, the records
// that can still be read from it go into a fresh store, and Status() says so.
class KeyValueStore {
public:
    using Writing = StoreWriting;  // see store_writing.h

    explicit KeyValueStore(const std::filesystem::path& path, Writing writing = Writing::OnCaller);
    // A store that lives in memory only (tests, or a run that keeps no files).
    static std::unique_ptr<KeyValueStore> InMemory();
    // Makes a last attempt to write what waits, and logs what is lost if it cannot.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    // Writes made while one lives reach the file together, in one SQLite transaction, when the
    // outermost one ends: a kill keeps all of them or none. Reads see them at once.
    class Transaction {
    public:
        explicit Transaction(KeyValueStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        KeyValueStore& _store;
    };

    // Changes that have not reached the file yet (on the worker: as far as it has told).
    std::size_t PendingWrites() const { return _pending.size() + _handedOver.size(); }
    // Opens the file again if it could not be written, and writes what waits. True when nothing
    // waits (on the worker: when nothing is held back by a failure).
    bool RetryPendingWrites();
    // Waits until the worker has written what it was handed (at once when writing on the caller).
    void WaitUntilWritten();
    const StoreStatus& Status() const { return _status; }
    // Goes up with every SetString and DeleteKey, so that a reader can keep what it last read
    // until the store changes.
    std::uint64_t ContentRevision() const { return _contentRevision; }

    const std::filesystem::path& Path() const { return _path; }

private:
    struct InMemoryTag {};
    explicit KeyValueStore(InMemoryTag);
    void Open(bool mayMoveAside);
    void OpenForReading(const store::DbResult& why);
    void MoveAside(const std::string& reason);
    bool Flush();
    bool HandOver();
    void TakeWriterProgress();
    void NoteWritten(std::size_t count);
    void NoteWriteFailed(const store::DbResult& why);
    void NoteSaveProblem(const store::DbResult& why);

    struct HandedOver {
        std::optional<std::string> value;
        std::uint64_t batch = 0;  // the worker's number for the write that carries it
    };

    std::filesystem::path _path;
    Writing _writing = Writing::OnCaller;
    std::unique_ptr<store::SqliteDatabase> _db;   // on the worker: for reading, and opening
    std::unique_ptr<store::StoreWriter> _writer;  // lives within _db's life, and goes before it
    bool _writable = false;
    // Changes not written (or, on the worker, not handed over) yet.
    std::map<std::string, std::optional<std::string>, std::less<>> _pending;
    // On the worker: changes handed over and not yet known to be in the file, newest per key.
    std::map<std::string, HandedOver, std::less<>> _handedOver;
    std::uint64_t _lastBatch = 0;
    // On the worker, after a failed write: what waits is handed over again with the next change
    // or the next retry, not at every frame's end.
    bool _holdAfterFailure = false;
    StoreStatus _status;
    std::string _lastOpenError;
    int _transactionDepth = 0;
    std::uint64_t _contentRevision = 0;
};

}  // namespace gf
