/*
 * Runs coroutines in steps, one entry for each started root routine. A co_await records in the
 * promise what is awaited; each phase then walks from the root to the innermost nested routine,
 * resumes it if its wait is over, and climbs to its callers as routines end. Stopping or finishing
 * only marks an entry. Compact destroys the frame later, when the entry's running count is zero,
 * so a routine can stop itself or others while it executes.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace gf {

bool ChildAwaiter::await_suspend(Routine::Handle parentHandle) {
    parent = parentHandle;
    Routine::Handle c = child.GetHandle();
    // Handed down so that waits inside the child can read the clocks and the frame number.
    c.promise().scheduler = parent.promise().scheduler;
    c.promise().parent = parent;
    parent.promise().wait = Routine::WaitKind::Child;
    parent.promise().child = c;
    // The child's first step runs right here. True leaves the caller suspended until Advance
    // climbs back to it.
    if (RoutineScheduler::Step(c)) return true;
    // Finished without waiting: the caller goes straight on.
    parent.promise().wait = Routine::WaitKind::None;
    parent.promise().child = {};
    return false;
}

void ChildAwaiter::await_resume() {
    // Empty when the child was already done and await_suspend was skipped.
    if (parent) {
        parent.promise().wait = Routine::WaitKind::None;
        parent.promise().child = {};
    }
    // Thrown inside the caller's body, which may catch it; otherwise it lands in the caller's own
    // promise and travels up another level.
    if (child.Valid() && child.GetHandle().promise().error)
        std::rethrow_exception(child.GetHandle().promise().error);
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    RoutineScheduler* s = p.scheduler;
    // Ready demands a later frame than this one, so even Wait(0) pauses until the next frame.
    p.frameIssued = s ? s->Frame() : 0;
    if (kind == Routine::WaitKind::Seconds) p.resumeAt = (s ? s->Now() : 0) + seconds;
    if (kind == Routine::WaitKind::UnscaledSeconds) p.resumeAt = (s ? s->UnscaledNow() : 0) + seconds;
    p.predicate = std::move(predicate);
    p.awaited = handle;
}

RoutineScheduler::~RoutineScheduler() {
    // Destroying the roots is enough: a nested routine is owned by the awaiter in its caller's
    // frame and goes with it.
    for (auto& e : _entries)
        if (e.root) e.root.destroy();
}

double RoutineScheduler::Now() const {
    return _time.ScaledTime();
}
double RoutineScheduler::UnscaledNow() const {
    return _time.UnscaledTime();
}
std::uint64_t RoutineScheduler::Frame() const {
    return _time.FrameCount();
}

bool RoutineScheduler::Step(Routine::Handle h) {
    h.promise().wait = Routine::WaitKind::None;
    h.resume();
    return !h.done();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid() || routine.Done()) return {};
    // Takes over the frame, which the parameter's destructor would otherwise destroy on return.
    Routine::Handle h = routine.Release();
    h.promise().scheduler = this;
    std::uint64_t id = _nextId++;
    _entries.push_back(Entry{id, Ref<Component>(&owner), &owner, h});
    // The first step runs now, like any other call, up to the routine's first wait.
    FindEntry(id)->running++;
    ++_depth;
    try {
        Step(h);
    } catch (...) {
        h.promise().error = std::current_exception();
    }
    --_depth;
    // Looked up again because the step may have started other routines, and growing the vector
    // moves the entries.
    Entry* e = FindEntry(id);
    e->running--;
    if (h.done()) Finish(*e);
    if (_depth == 0) Compact();
    return RoutineHandle{id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* e = FindEntry(handle.id)) e->stopped = true;
    if (_depth == 0) Compact();
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    for (auto& e : _entries)
        if (e.ownerKey == &owner) e.stopped = true;
    if (_depth == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = FindEntry(handle.id);
    // False for stopped, finished and unknown ids alike, so waiting on a handle also ends when
    // that routine is stopped.
    return e && !e->stopped;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](auto& e) { return !e.stopped; }));
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(std::uint64_t id) {
    for (auto& e : _entries)
        if (e.id == id) return &e;
    return nullptr;
}
const RoutineScheduler::Entry* RoutineScheduler::FindEntry(std::uint64_t id) const {
    for (auto& e : _entries)
        if (e.id == id) return &e;
    return nullptr;
}

bool RoutineScheduler::Ready(Routine::promise_type& p, bool endOfFrame) const {
    using K = Routine::WaitKind;
    // Tested before the frame check, so a wait issued during the frame phase of frame 7 can end at
    // the close of frame 7.
    if (p.wait == K::EndOfFrame) return endOfFrame;
    if (endOfFrame) return false;
    bool laterFrame = Frame() > p.frameIssued;
    switch (p.wait) {
        case K::None:
            return true;
        case K::NextFrame:
            return laterFrame;
        case K::Seconds:
            // The margin absorbs rounding: with resumeAt 10.5, a clock at 10.4999995 counts as
            // due.
            return laterFrame && Now() + 1e-6 >= p.resumeAt;
        case K::UnscaledSeconds:
            return laterFrame && UnscaledNow() + 1e-6 >= p.resumeAt;
        case K::Until:
            return laterFrame && (!p.predicate || p.predicate());
        case K::Handle:
            return laterFrame && !IsRunning(p.awaited);
        default:
            return false;
    }
}

void RoutineScheduler::Advance(std::uint64_t id, bool endOfFrame) {
    Entry* e = FindEntry(id);
    // An earlier routine in the same phase may have stopped this one.
    if (!e || e->stopped) return;
    Component* owner = e->owner.Get();
    if (!owner || !owner->GetObject().ActiveInHierarchy()) {
        // Deactivating the object ends the routine for good; showing it again does not resume it.
        e->stopped = true;
        return;
    }
    Routine::Handle leaf = e->root;
    while (leaf.promise().wait == Routine::WaitKind::Child && leaf.promise().child)
        leaf = leaf.promise().child;
    e->running++;
    ++_depth;
    try {
        if (Ready(leaf.promise(), endOfFrame)) {
            Routine::Handle h = leaf;
            Step(h);
            // A caller goes on in the same frame in which its child ends. If A awaits B and B
            // awaits C, the end of C steps B, and A follows only if B ends too.
            while (h.done() && h.promise().parent) {
                h = h.promise().parent;
                Step(h);
            }
        }
    } catch (...) {
        // A predicate threw; the routine cannot go on.
        leaf.promise().error = std::current_exception();
        e = FindEntry(id);
        e->stopped = true;
        LogError(Format("Routine on {0} failed: {1}", owner->GetObject().Path(),
                        DescribeException(leaf.promise().error)));
    }
    --_depth;
    e = FindEntry(id);
    e->running--;
    if (e->root.done()) Finish(*e);
}

void RoutineScheduler::Finish(Entry& e) {
    // Errors of routines already stopped are dropped. A nested error arrives here only if no
    // caller caught it.
    if (!e.stopped && e.root.promise().error) {
        Component* owner = e.owner.Get();
        LogError(Format("Routine on {0} failed: {1}",
                        owner ? owner->GetObject().Path() : std::string("<destroyed>"),
                        DescribeException(e.root.promise().error)));
    }
    e.stopped = true;
}

void RoutineScheduler::Compact() {
    if (_entries.empty()) return;
    // Handles are gathered first, so that no frame is destroyed while the vector is being erased
    // from.
    std::vector<Routine::Handle> dead;
    std::erase_if(_entries, [&](Entry& e) {
        if (e.stopped && e.running == 0) {
            dead.push_back(e.root);
            return true;
        }
        return false;
    });
    // Destroying a frame runs the destructors of its locals, which may stop other routines.
    ++_depth;
    // With the depth raised, a Stop from such a destructor only marks its entry; the check below
    // then makes another pass.
    for (auto h : dead) h.destroy();
    --_depth;
    if (!dead.empty() &&
        std::any_of(_entries.begin(), _entries.end(), [](auto& e) { return e.stopped && e.running == 0; }))
        Compact();
}

void RoutineScheduler::RunPhase(bool endOfFrame) {
    // Routines started while the phase runs have taken their first step already; they wait for
    // the next phase.
    _scratch.clear();
    for (auto& e : _entries)
        if (!e.stopped) _scratch.push_back(e.id);
    // Ids are used rather than pointers because entries can move during a step.
    for (std::size_t i = 0; i < _scratch.size(); ++i) Advance(_scratch[i], endOfFrame);
    Compact();
}

void RoutineScheduler::RunFramePhase() {
    RunPhase(false);
}
void RoutineScheduler::RunEndOfFrame() {
    RunPhase(true);
}

}  // namespace gf
