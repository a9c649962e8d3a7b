#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace gf {

// Tweens one value of type T (float, Vec2, Vec3, Color) through a getter and a setter.
// The start value is read when the tween first moves, so a tween inside a sequence starts from
// whatever the value is when playback reaches it.
template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // Turns (start, end) into the end actually used; rotations use it to take the shortest way.
    using EndResolver = std::function<T(const T& start, const T& end)>;

    ValueTween(Getter getter, Setter setter, T endValue, float duration);
    GF_TWEEN_FLUENT_SETTERS(ValueTween)

    // The end value is start + endValue, resolved when the tween starts.
    ValueTween& SetRelative(bool relative = true);
    // Plays from `endValue` (as given, or relative) to the value found at start; it jumps there at once.
    ValueTween& SetFrom(bool from = true);
    ValueTween& SetEndResolver(EndResolver resolver);
    // Rounds every component of the shown value to a whole number (ties to even).
    ValueTween& SetSnapping(bool snapping = true);

    T StartValue() const { return _start; }
    T EndValue() const { return _end; }

protected:
    void Startup() override;
    void Render(double previousLoopTime, double loopTime, bool newLoop, bool forwards) override;
    void OnReset() override {
        if (_setter) _setter(_start);
    }

private:
    void Apply(double loopTime);

    Getter _getter;
    Setter _setter;
    EndResolver _resolver;
    T _start{};
    T _end{};
    bool _relative = false;
    bool _from = false;
    bool _snapping = false;
};

extern template class ValueTween<float>;
extern template class ValueTween<Vec2>;
extern template class ValueTween<Vec3>;
extern template class ValueTween<Color>;

}  // namespace gf
