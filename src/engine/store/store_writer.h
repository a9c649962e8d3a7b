#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/store/sqlite_database.h"

namespace gf::store {

// Writes batches of changes to a store's file on a worker thread with its own connection, one
// SQLite transaction per batch, synced to the disk, in the order they were handed over. The
// thread that hands them over never waits for the disk.
//
// After a batch fails, the batches behind it are not written either (an older value must never
// land after a newer one): they wait for the owner to take the failure, merge what was not
// written and hand it over again.
class StoreWriter {
public:
    // Opens its connection on the worker; a file that cannot be opened fails the first batch.
    explicit StoreWriter(std::filesystem::path path);
    // Writes what was handed over (unless a failure stopped it), then stops the worker.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Hands a batch over; it is written after every batch handed over before it. Returns its
    // number: numbers go up by one from 1.
    std::uint64_t Write(Changes changes);

    struct Progress {
        std::uint64_t written = 0;     // every batch up to this number is in the file
        std::uint64_t failedFrom = 0;  // 0, or the first batch that could not be written
        DbResult failure;              // why, when failedFrom is set
    };
    // Where the worker stands; cheap, for every frame.
    Progress Poll() const;
    // The owner has taken the failure and holds every batch from the failed one on: those still
    // waiting are dropped, and batches handed over from now on are written again.
    void ClearFailure();
    // Waits until every batch handed over is written, or stopped by a failure.
    void WaitUntilIdle();

private:
    void Run();
    DbResult WriteBatch(const Changes& changes);

    const std::filesystem::path _path;
    std::unique_ptr<SqliteDatabase> _db;  // the worker's own
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::pair<std::uint64_t, Changes>> _queue;
    std::uint64_t _handedOver = 0;
    Progress _progress;
    bool _busy = false;  // the worker holds a batch outside the lock
    bool _stop = false;
    std::thread _worker;
};

}  // namespace gf::store
