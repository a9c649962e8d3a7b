#pragma once

#include <memory>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_pool.h"

namespace gf {

// A timeline of tweens, nested sequences and callbacks. Items start where they are inserted plus their
// own delay and last duration x loops / time scale (an endless nested loop counts once); the sequence
// lasts to the latest end. Its own time scale scales everything inside; its timeline is linear.
// Build it before it first plays: adding items later is not supported.
class Sequence final : public Tween {
public:
    // Its list of items comes from `pool` when given (the manager's), else from the heap.
    explicit Sequence(std::shared_ptr<TweenPool> pool = {})
        : Tween(0, Ease::Linear), _items(TweenAllocator<Item>(std::move(pool))) {}
    GF_TWEEN_FLUENT_SETTERS(Sequence)

    // Each takes the tween out of the manager's hands: from now on the sequence drives it.
    Sequence& Append(const TweenHandle& tween);
    // Starts together with the item inserted last (after an interval: at the interval's start).
    Sequence& Join(const TweenHandle& tween);
    Sequence& Insert(float at, const TweenHandle& tween);
    // The same for a tween reached through a chain of settings: s.Append(Tweens::Scale(...)->SetDelay(1)).
    Sequence& Append(Tween& tween) { return Append(TweenHandle(tween.shared_from_this())); }
    Sequence& Join(Tween& tween) { return Join(TweenHandle(tween.shared_from_this())); }
    Sequence& Insert(float at, Tween& tween) { return Insert(at, TweenHandle(tween.shared_from_this())); }
    Sequence& AppendInterval(float seconds);
    // Shifts everything already inserted later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(float at, Callback fn);

    std::size_t ItemCount() const { return _items.size(); }
    // Room for `count` items, so that adding them grows the list once at most.
    Sequence& Reserve(std::size_t count) {
        _items.reserve(count);
        return *this;
    }

protected:
    void Render(double previousLoopTime, double loopTime, bool newLoop, bool forwards) override;
    void OnReset() override;
    void OnLoopRestart() override { OnReset(); }
    void OnKilled(bool silently) override;

private:
    struct Item {
        double start;
        double span;
        std::shared_ptr<Tween> tween;  // null for a callback
        Callback callback;
        bool fired = false;
        std::size_t order;
    };
    void Add(double at, const TweenHandle& tween);
    void Sweep(double from, double to, bool forwards);
    void SortIfNeeded();

    std::vector<Item, TweenAllocator<Item>> _items;
    double _lastStart = 0;
    bool _sorted = true;
};

}  // namespace gf
