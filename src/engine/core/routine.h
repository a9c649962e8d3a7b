#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/component.h"

namespace gf {

class RoutineScheduler;

// A coroutine resumed once per frame by the engine. Write routines as member or free functions
// (never as capturing lambdas: captures die at the first suspension).
//
//   Routine Blink() { while (true) { co_await Wait(0.5f); Toggle(); } }
//
// Awaitable: Wait(s) (scaled time), WaitUnscaled(s), NextFrame(), Until(pred), EndOfFrame(),
// another Routine (runs nested, resumes the caller when it ends; its exception reaches the caller)
// and a RoutineHandle (waits until that started routine has ended).
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, NextFrame, Seconds, UnscaledSeconds, Until, EndOfFrame, Child, Handle };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;
        std::uint64_t frameIssued = 0;
        std::function<bool()> predicate;
        Handle child;
        Handle parent;
        RoutineHandle awaited;
        RoutineScheduler* scheduler = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }
    Handle GetHandle() const { return _handle; }
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

// Awaiting a routine runs it nested inside the caller.
struct ChildAwaiter {
    Routine child;
    Routine::Handle parent{};
    bool await_ready() const noexcept { return child.Done(); }
    bool await_suspend(Routine::Handle parent);
    void await_resume();
};
inline ChildAwaiter operator co_await(Routine&& routine) {
    return ChildAwaiter{std::move(routine), {}};
}

namespace detail {
struct WaitAwaiter {
    Routine::WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    RoutineHandle handle;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the first frame at which `seconds` of scaled time have passed (never the same frame).
inline detail::WaitAwaiter Wait(float seconds) {
    return {Routine::WaitKind::Seconds, seconds, {}, {}};
}
inline detail::WaitAwaiter WaitUnscaled(float seconds) {
    return {Routine::WaitKind::UnscaledSeconds, seconds, {}, {}};
}
inline detail::WaitAwaiter NextFrame() {
    return {Routine::WaitKind::NextFrame, 0, {}, {}};
}
// Checked once per frame from the next frame on; resumes in the first frame the predicate holds.
inline detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {Routine::WaitKind::Until, 0, std::move(predicate), {}};
}
// Resumes after this frame has been rendered.
inline detail::WaitAwaiter EndOfFrame() {
    return {Routine::WaitKind::EndOfFrame, 0, {}, {}};
}

inline detail::WaitAwaiter operator co_await(RoutineHandle handle) {
    return {Routine::WaitKind::Handle, 0, {}, handle};
}

}  // namespace gf
