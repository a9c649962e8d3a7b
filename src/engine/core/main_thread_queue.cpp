/*
 * Collects calls under a mutex and runs them outside it: Post appends to one vector, and
 * RunPending swaps that vector out and walks it unlocked.
 */
#include "engine/core/main_thread_queue.h"

#include "engine/log/log.h"

namespace gf {

bool MainThreadQueue::Post(Call call) {
    std::lock_guard lock(_mutex);
    if (_closed) return false;
    _pending.push_back(std::move(call));
    return true;
}

void MainThreadQueue::RunPending() {
    {
        std::lock_guard lock(_mutex);
        if (_pending.empty()) return;
        // The lock covers only the swap, so a running call may post again without deadlocking on
        // the mutex.
        std::swap(_pending, _running);
    }
    for (auto& call : _running) {
        try {
            call();
        } catch (...) {
            LogError("A call posted to the main thread failed: " +
                     DescribeException(std::current_exception()));
        }
    }
    // Captured state is released here, on the main thread, not on the worker that posted it.
    _running.clear();
}

void MainThreadQueue::Close() {
    // Declared outside the locked block, so the dropped calls and their captured state are
    // destroyed after the mutex is released.
    std::vector<Call> dropped;
    {
        std::lock_guard lock(_mutex);
        _closed = true;
        dropped.swap(_pending);
    }
}

bool MainThreadQueue::IsClosed() const {
    std::lock_guard lock(_mutex);
    return _closed;
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _pending.size();
}

}  // namespace gf
