#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"

namespace gf {

class Sequence;
class PathTween;
template <class T>
class ValueTween;

// A tween that does nothing; what an empty handle points at, so calls through it are harmless.
template <class T>
T& DeadTween();
template <>
Tween& DeadTween<Tween>();
template <>
Sequence& DeadTween<Sequence>();
template <>
PathTween& DeadTween<PathTween>();
template <>
ValueTween<float>& DeadTween<ValueTween<float>>();
template <>
ValueTween<Vec2>& DeadTween<ValueTween<Vec2>>();
template <>
ValueTween<Vec3>& DeadTween<ValueTween<Vec3>>();
template <>
ValueTween<Color>& DeadTween<ValueTween<Color>>();

// Awaited from a routine: resumes once the tween has completed or has been killed (its target's
// death kills it), at once when that has already happened. Gives true when it completed.
struct TweenAwaiter {
    std::shared_ptr<Tween> tween;
    static bool Ended(const Tween& t) { return !t.IsActive() || t.IsComplete(); }
    bool await_ready() const noexcept { return !tween || Ended(*tween); }
    void await_suspend(Routine::Handle h) {
        auto inner = Until([t = tween] { return Ended(*t); });
        inner.await_suspend(h);
    }
    bool await_resume() const noexcept { return tween && tween->IsComplete(); }
};

// Shared handle to a tween of type T. It keeps the tween's bookkeeping alive, never its target;
// after the tween is killed every call through it does nothing. An empty handle acts as killed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::shared_ptr<T> tween) : _tween(std::move(tween)) {}  // NOLINT: implicit by design
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : _tween(other.Shared()) {}  // NOLINT: upcast

    T* operator->() const { return _tween ? _tween.get() : &DeadTween<T>(); }
    T& operator*() const { return *operator->(); }
    T* Get() const { return _tween.get(); }
    const std::shared_ptr<T>& Shared() const { return _tween; }
    explicit operator bool() const { return _tween != nullptr; }
    bool operator==(const Handle& other) const { return _tween == other._tween; }

    bool IsActive() const { return _tween && _tween->IsActive(); }
    bool IsPlaying() const { return _tween && _tween->IsPlaying(); }
    bool IsComplete() const { return _tween && _tween->IsComplete(); }
    void Kill(bool complete = false) const {
        if (_tween) _tween->Kill(complete);
    }
    void Complete() const {
        if (_tween) _tween->Complete();
    }
    TweenAwaiter WaitForCompletion() const { return TweenAwaiter{_tween}; }
    void Reset() { _tween.reset(); }

private:
    std::shared_ptr<T> _tween;
};

using TweenHandle = Handle<Tween>;

}  // namespace gf
