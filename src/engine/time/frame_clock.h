#pragma once

#include <algorithm>
#include <chrono>

namespace gf {

// Source of the delta time of each frame.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual double NextDelta() = 0;
};

// Wall-clock time between frames, capped so a stall (debugger, window drag) does not jump the game.
class RealClock final : public FrameClock {
public:
    explicit RealClock(double maxDelta = 1.0 / 3.0)
        : _maxDelta(maxDelta), _last(std::chrono::steady_clock::now()) {}
    double NextDelta() override {
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - _last).count();
        _last = now;
        return std::clamp(dt, 0.0, _maxDelta);
    }

private:
    double _maxDelta;
    std::chrono::steady_clock::time_point _last;
};

// The same delta every frame: tests, headless runs and recordings are repeatable.
class FixedStepClock final : public FrameClock {
public:
    explicit FixedStepClock(double step) : _step(step) {}
    double NextDelta() override { return _step; }

private:
    double _step;
};

}  // namespace gf
