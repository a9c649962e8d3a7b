#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/engine.h"

namespace gf {

// One thread that reads and decodes files (pictures, fonts) so that no frame waits for them. Work is
// done in the order it was asked for; when it is done, its `done` call runs on the main thread among
// the engine's posted calls (Engine::MainThread()) at the start of a later frame. The thread starts
// with the first request, so a program that asks for nothing runs none.
//
// Every member is for the main thread. `work` runs on the worker (or, for Wait, on the main thread);
// it must touch only what it owns or what is safe to share. Both calls are released on the main thread.
class DecodeWorker final : public EngineSystem {
public:
    using Id = std::uint64_t;  // 0 names no request

    explicit DecodeWorker(MainThreadQueue& mainThread);
    ~DecodeWorker() override;
    DecodeWorker(const DecodeWorker&) = delete;
    DecodeWorker& operator=(const DecodeWorker&) = delete;

    static DecodeWorker& Of(Engine& engine) { return engine.GetSystem<DecodeWorker>(); }

    // Queues `work`; `done` follows on the main thread unless the request is cancelled first.
    // After StopWorkers nothing is queued and 0 is returned.
    Id Request(std::function<void()> work, std::function<void()> done);
    // Forgets a request: work not started yet is dropped; for work that runs or has run, `done` is
    // not called. An unknown or finished id is ignored.
    void Cancel(Id id);
    // For a caller that needs the result now (a screenshot, a test): work still queued runs here,
    // work running on the worker is waited for, and `done` runs before Wait returns. False when the
    // request is unknown, finished or cancelled.
    bool Wait(Id id);
    // Whether `done` of the request is still to come.
    bool IsPending(Id id) const;
    std::size_t PendingCount() const;
    // Whether StopWorkers has begun (safe from any thread).
    bool StopRequested() const;

    // Engine teardown: the work running is finished, queued work is dropped, no `done` runs any more.
    void StopWorkers() override;

private:
    struct Job;
    struct Shared;
    static void Finish(Shared& shared, const std::shared_ptr<Job>& job);

    MainThreadQueue& _mainThread;
    std::shared_ptr<Shared> _shared;
};

}  // namespace gf
