#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace gf {

// Hands work from other threads to the main thread. Any thread may post; the engine runs the calls
// at one fixed point of the frame (before input), in the order they were posted. A call bound to an
// object or component is skipped when its target has been destroyed by then, so a worker never needs
// to know whether the scene it reports to still exists. Once closed (engine teardown), posts are dropped.
class MainThreadQueue {
public:
    using Call = std::function<void()>;

    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Returns false when the queue is closed and the call was dropped.
    bool Post(Call call);

    // Runs `call(target)` on the main thread unless `target` is gone by then. Take the Ref on the
    // main thread (before handing it to the worker); copying it on the worker is safe.
    template <class T, class F>
    bool Post(Ref<T> target, F&& call) {
        return Post([target = std::move(target), call = std::forward<F>(call)]() mutable {
            if (T* t = target.Get()) call(*t);
        });
    }

    // Main thread: runs the calls posted before this one started. Calls posted while it runs (also by
    // the calls themselves) wait for the next frame, so a call that posts again cannot starve a frame.
    // A call that throws is logged; the others still run.
    void RunPending();

    // Drops what is pending and refuses later posts.
    void Close();
    bool IsClosed() const;
    std::size_t PendingCount() const;

private:
    mutable std::mutex _mutex;
    std::vector<Call> _pending;
    std::vector<Call> _running;  // swapped with _pending, so a steady trickle reuses both buffers
    bool _closed = false;
};

}  // namespace gf
