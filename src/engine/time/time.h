#pragma once

#include <cstdint>

namespace gf {

// Frame time as the game sees it. Scaled values follow TimeScale; unscaled ones ignore it.
class Time {
public:
    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    double ScaledTime() const { return _time; }
    double UnscaledTime() const { return _unscaledTime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    std::uint64_t FrameCount() const { return _frameCount; }

    // Called by the engine at the start of every frame.
    void Advance(double unscaledDelta) {
        _unscaledDeltaTime = static_cast<float>(unscaledDelta);
        _deltaTime = static_cast<float>(unscaledDelta * _timeScale);
        _unscaledTime += unscaledDelta;
        _time += unscaledDelta * _timeScale;
        ++_frameCount;
    }

private:
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    double _time = 0;
    double _unscaledTime = 0;
    float _timeScale = 1;
    std::uint64_t _frameCount = 0;
};

}  // namespace gf
