#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace gf {

class Time;

// Owns the running routines and resumes them at the routine phase and at the end of each frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : _time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    void RunFramePhase();  // after Update
    void RunEndOfFrame();  // after rendering

    double Now() const;
    double UnscaledNow() const;
    std::uint64_t Frame() const;

    // Runs one routine up to its next wait; used for the first step and for nested routines.
    // Returns false when the routine finished. Exceptions are left in the promise.
    static bool Step(Routine::Handle h);

private:
    struct Entry {
        std::uint64_t id;
        Ref<Component> owner;
        const Component* ownerKey;
        Routine::Handle root;
        bool stopped = false;
        int running = 0;
    };
    void Advance(std::uint64_t id, bool endOfFrame);
    void RunPhase(bool endOfFrame);
    bool Ready(Routine::promise_type& p, bool endOfFrame) const;
    void Finish(Entry& entry);
    void Compact();
    Entry* FindEntry(std::uint64_t id);
    const Entry* FindEntry(std::uint64_t id) const;

    const Time& _time;
    std::vector<Entry> _entries;
    std::uint64_t _nextId = 1;
    int _depth = 0;
    std::vector<std::uint64_t> _scratch;
};

}  // namespace gf
