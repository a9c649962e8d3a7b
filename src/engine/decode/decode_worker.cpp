#include "engine/decode/decode_worker.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/log/log.h"

namespace gf {

struct DecodeWorker::Job {
    Id id = 0;
    // Run by whoever took the job out of the queue; released on the main thread.
    std::function<void()> work;
    std::function<void()> done;
    enum class State { Queued, Running, Worked, Finished };
    State state = State::Queued;  // guarded by Shared::mutex
    bool cancelled = false;       // guarded by Shared::mutex
};

struct DecodeWorker::Shared {
    std::mutex mutex;
    std::condition_variable wake;    // the worker: work queued, or stop
    std::condition_variable worked;  // Wait: a job's work has run
    std::deque<std::shared_ptr<Job>> queue;
    // Every request not finished yet, cancelled ones included: the main thread holds each job until
    // it is finished, so that its calls are never released on the worker.
    std::unordered_map<Id, std::shared_ptr<Job>> live;
    Id next = 0;
    bool stopping = false;
    std::thread thread;  // started and joined on the main thread
};

namespace {

void RunLogged(const std::function<void()>& call, const char* what) {
    try {
        if (call) call();
    } catch (...) {
        LogError(std::string(what) + " failed: " + DescribeException(std::current_exception()));
    }
}

}  // namespace

DecodeWorker::DecodeWorker(MainThreadQueue& mainThread)
    : _mainThread(mainThread), _shared(std::make_shared<Shared>()) {}

DecodeWorker::~DecodeWorker() { StopWorkers(); }

DecodeWorker::Id DecodeWorker::Request(std::function<void()> work, std::function<void()> done) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->done = std::move(done);
    Shared& s = *_shared;
    {
        std::lock_guard lock(s.mutex);
        if (s.stopping) return 0;
        job->id = ++s.next;
        s.live.emplace(job->id, job);
        s.queue.push_back(job);
    }
    if (!s.thread.joinable()) {
        s.thread = std::thread([shared = _shared, &queue = _mainThread] {
            Shared& w = *shared;
            for (;;) {
                std::shared_ptr<Job> next;
                {
                    std::unique_lock lock(w.mutex);
                    w.wake.wait(lock, [&] { return w.stopping || !w.queue.empty(); });
                    if (w.stopping) break;
                    next = std::move(w.queue.front());
                    w.queue.pop_front();
                    next->state = Job::State::Running;
                }
                RunLogged(next->work, "Decoding");
                {
                    std::lock_guard lock(w.mutex);
                    next->state = Job::State::Worked;
                }
                w.worked.notify_all();
                // Completes on the main thread; once the queue is closed the main thread releases
                // the job itself (StopWorkers).
                queue.Post([shared, next] { Finish(*shared, next); });
            }
            SDL_TLSCleanup();  // SDL's per-thread error text of the decoders, freed for its own threads only
        });
    } else {
        s.wake.notify_one();
    }
    return job->id;
}

void DecodeWorker::Finish(Shared& s, const std::shared_ptr<Job>& job) {
    bool call = false;
    {
        std::lock_guard lock(s.mutex);
        if (job->state == Job::State::Finished) return;
        job->state = Job::State::Finished;
        call = !job->cancelled && !s.stopping;
        s.live.erase(job->id);
    }
    job->work = nullptr;
    auto done = std::move(job->done);
    job->done = nullptr;
    if (call) RunLogged(done, "A finished decode");
}

void DecodeWorker::Cancel(Id id) {
    Shared& s = *_shared;
    std::shared_ptr<Job> dropped;
    {
        std::lock_guard lock(s.mutex);
        auto it = s.live.find(id);
        if (it == s.live.end()) return;
        it->second->cancelled = true;
        if (it->second->state != Job::State::Queued) return;  // finished when its work returns
        dropped = it->second;
        dropped->state = Job::State::Finished;
        s.queue.erase(std::find(s.queue.begin(), s.queue.end(), dropped));
        s.live.erase(it);
    }
    dropped->work = nullptr;
    dropped->done = nullptr;
}

bool DecodeWorker::Wait(Id id) {
    Shared& s = *_shared;
    std::shared_ptr<Job> job;
    bool runHere = false;
    {
        std::unique_lock lock(s.mutex);
        auto it = s.live.find(id);
        if (it == s.live.end() || it->second->cancelled || s.stopping) return false;
        job = it->second;
        if (job->state == Job::State::Queued) {
            s.queue.erase(std::find(s.queue.begin(), s.queue.end(), job));
            job->state = Job::State::Running;
            runHere = true;
        } else {
            s.worked.wait(lock, [&] { return job->state != Job::State::Running; });
        }
    }
    if (runHere) {
        RunLogged(job->work, "Decoding");
        std::lock_guard lock(s.mutex);
        job->state = Job::State::Worked;
    }
    Finish(s, job);
    return true;
}

bool DecodeWorker::IsPending(Id id) const {
    std::lock_guard lock(_shared->mutex);
    auto it = _shared->live.find(id);
    return it != _shared->live.end() && !it->second->cancelled;
}

std::size_t DecodeWorker::PendingCount() const {
    std::lock_guard lock(_shared->mutex);
    return static_cast<std::size_t>(std::count_if(_shared->live.begin(), _shared->live.end(),
                                                  [](const auto& entry) { return !entry.second->cancelled; }));
}

bool DecodeWorker::StopRequested() const {
    std::lock_guard lock(_shared->mutex);
    return _shared->stopping;
}

void DecodeWorker::StopWorkers() {
    Shared& s = *_shared;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    s.wake.notify_all();
    if (s.thread.joinable()) s.thread.join();
    // The worker is gone: what it did not finish is released here, on the main thread.
    std::unordered_map<Id, std::shared_ptr<Job>> live;
    {
        std::lock_guard lock(s.mutex);
        s.queue.clear();
        live.swap(s.live);
    }
    for (auto& [id, job] : live) {
        job->work = nullptr;
        job->done = nullptr;
    }
}

}  // namespace gf
