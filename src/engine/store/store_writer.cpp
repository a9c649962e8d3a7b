#include "engine/store/store_writer.h"

namespace gf::store {

StoreWriter::StoreWriter(std::filesystem::path path) : _path(std::move(path)) {
    _worker = std::thread([this] { Run(); });
}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _worker.join();
}

std::uint64_t StoreWriter::Write(Changes changes) {
    std::uint64_t number;
    {
        std::lock_guard lock(_mutex);
        number = ++_handedOver;
        _queue.emplace_back(number, std::move(changes));
    }
    _wake.notify_one();
    return number;
}

StoreWriter::Progress StoreWriter::Poll() const {
    std::lock_guard lock(_mutex);
    return _progress;
}

void StoreWriter::ClearFailure() {
    {
        std::lock_guard lock(_mutex);
        // What still waits came after the failure, and the owner hands it over again.
        _queue.clear();
        _progress.failedFrom = 0;
        _progress.failure = {};
    }
    _idle.notify_all();
}

void StoreWriter::WaitUntilIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [&] { return _queue.empty() && !_busy; });
}

DbResult StoreWriter::WriteBatch(const Changes& changes) {
    DbResult result;
    if (!_db) {
        _db = SqliteDatabase::Open(_path, SqliteDatabase::Mode::Existing, result);
        if (_db) result = _db->Configure();
        if (!result.Ok()) {
            _db.reset();  // opened afresh for the next batch
            return result;
        }
    }
    result = _db->Write(changes);
    // A journal that filled the disk gives its space back once moved into the file.
    if (result.failure == Failure::DiskFull && _db->Checkpoint().Ok()) result = _db->Write(changes);
    return result;
}

void StoreWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stop || !_queue.empty(); });
        if (_queue.empty()) break;  // stopping, with everything written
        auto [number, changes] = std::move(_queue.front());
        _queue.pop_front();
        if (_progress.failedFrom != 0) {
            // Behind a failure: left to the owner, who still holds these changes.
            if (_queue.empty()) _idle.notify_all();
            continue;
        }
        _busy = true;
        lock.unlock();
        DbResult result = WriteBatch(changes);
        lock.lock();
        _busy = false;
        if (result.Ok())
            _progress.written = number;
        else if (_progress.failedFrom == 0) {
            _progress.failedFrom = number;
            _progress.failure = std::move(result);
        }
        if (_queue.empty()) _idle.notify_all();
    }
    _db.reset();
    _idle.notify_all();
}

}  // namespace gf::store
