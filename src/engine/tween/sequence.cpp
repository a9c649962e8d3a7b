/*
 * Drives a set of tweens and callbacks from one timeline. Adding an item fixes its start and span
 * in seconds of the sequence and extends the duration if needed. A render sorts the items if
 * needed, then sweeps them between two loop times, in order or in reverse, handing each tween it
 * reaches its own elapsed time. Killing the sequence empties the list, so a sweep checks Killed()
 * before each item.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace gf {

void Sequence::Add(double at, const TweenHandle& handle) {
    const std::shared_ptr<Tween>& tween = handle.Shared();
    if (Killed() || !tween || !tween->IsActive() || tween.get() == this) return;
    if (tween->IsNested()) {
        LogError("A tween can be in one sequence only; the second insertion is ignored");
        return;
    }
    // Attaching comes before the duration is read: an endless tween reports one loop once it has a
    // parent, but infinity without one.
    tween->AttachToParent(this);
    double start = at + tween->Delay();
    double scale = tween->TimeScale() > 0 ? tween->TimeScale() : 1;
    double span = tween->FullDuration() / scale;
    // On an empty sequence, appending a tween of 4 s with delay 1 and time scale 2 gives start 1,
    // span 2 and a sequence duration of 3. A following Join uses 0, the time before the delay.
    _items.push_back(Item{start, span, tween, {}, false, _items.size()});
    _lastStart = at;
    SetDuration(std::max(Duration() + 0.0, start + span));
    _sorted = false;
}

Sequence& Sequence::Append(const TweenHandle& handle) {
    Add(Duration(), handle);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& handle) {
    Add(_lastStart, handle);
    return *this;
}

Sequence& Sequence::Insert(float at, const TweenHandle& handle) {
    Add(at < 0 ? 0 : at, handle);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Killed() || seconds <= 0) return *this;
    _lastStart = Duration();
    SetDuration(Duration() + seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (Killed() || seconds <= 0) return *this;
    for (auto& item : _items) item.start += seconds;
    _lastStart += seconds;
    SetDuration(Duration() + seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
    return InsertCallback(Duration(), std::move(fn));
}

Sequence& Sequence::InsertCallback(float at, Callback fn) {
    if (Killed() || !fn) return *this;
    double start = at < 0 ? 0 : at;
    _items.push_back(Item{start, 0, nullptr, std::move(fn), false, _items.size()});
    _lastStart = start;
    SetDuration(std::max<double>(Duration(), start));
    _sorted = false;
    return *this;
}

void Sequence::SortIfNeeded() {
    if (_sorted) return;
    // Insertion order breaks ties, as a stable sort would, without the scratch buffer one allocates.
    std::sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
        return a.start != b.start ? a.start < b.start : a.order < b.order;
    });
    _sorted = true;
}

void Sequence::Render(double previousLoopTime, double loopTime, bool newLoop, bool forwards) {
    SortIfNeeded();
    if (!newLoop) {
        Sweep(previousLoopTime, loopTime, forwards);
    } else {
        // A backwards step over a loop boundary, say from 4 to 2 with duration 3, sweeps 1 to 0
        // and then 3 to 2.
        Sweep(previousLoopTime, 0, false);
        if (Killed()) return;
        Sweep(Duration(), loopTime, false);
    }
}

void Sequence::Sweep(double from, double to, bool forwards) {
    auto keepAlive = shared_from_this();
    std::size_t n = _items.size();
    for (std::size_t k = 0; k < n && !Killed(); ++k) {
        Item& item = _items[forwards ? k : n - 1 - k];
        double end = item.start + item.span;
        if (!item.tween) {
            if (forwards && !item.fired && item.start <= to) {
                // Set before the call, because the callback may kill the sequence and so clear the
                // list that item refers into.
                item.fired = true;
                Invoke(item.callback, "sequence callback");
            } else if (!forwards && item.fired && item.start >= to && item.start <= from) {
                item.fired = false;
                Invoke(item.callback, "sequence callback");
            }
            continue;
        }
        Tween& t = *item.tween;
        if (!t.IsActive()) continue;
        // A step that jumps past an item's end is clamped to its span, so the tween still lands on
        // its end value.
        double local = std::clamp(to - item.start, 0.0, item.span);
        if (forwards) {
            if (item.start > to || end < from || t.IsComplete()) continue;
        } else {
            // Not yet reached, or already back at its start: going back changes nothing.
            if (item.start > from || end < to || (t.Elapsed() <= 0 && local <= 0)) continue;
        }
        // Undoes the division made in Add: with scale 2, 1 s on the timeline is 2 s of the tween.
        double scale = t.TimeScale() > 0 ? t.TimeScale() : 1;
        t.SetFromParent(local * scale);
    }
}

void Sequence::OnReset() {
    // Reverse order, so that the earliest item's start value is the one left showing.
    for (std::size_t k = _items.size(); k-- > 0;) {
        Item& item = _items[k];
        item.fired = false;
        if (item.tween) item.tween->ResetSilently();
    }
}

void Sequence::OnKilled(bool silently) {
    // Killed() already holds here, so an OnKill callback of a child cannot add items while the
    // loop runs.
    for (auto& item : _items) {
        if (!item.tween) continue;
        if (silently)
            item.tween->Discard();
        else
            item.tween->Kill();
    }
    _items.clear();
}

}  // namespace gf
