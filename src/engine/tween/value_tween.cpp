/*
 * Moves one value from a start to an end by handing eased values to a setter. Startup reads the
 * getter and fixes both ends, and Render then writes through Apply. The relative flag, the from
 * flag and the resolver are read in Startup, so they must be set before it runs.
 */
#include "engine/tween/value_tween.h"

namespace gf {
namespace {
float Snap(float v) {
    return RoundHalfEven(v);
}
Vec2 Snap(Vec2 v) {
    return {RoundHalfEven(v.x), RoundHalfEven(v.y)};
}
Vec3 Snap(Vec3 v) {
    return {RoundHalfEven(v.x), RoundHalfEven(v.y), RoundHalfEven(v.z)};
}
Color Snap(Color c) {
    return c;
}  // colours have no whole units
}  // namespace

template <class T>
ValueTween<T>::ValueTween(Getter getter, Setter setter, T endValue, float duration)
    : Tween(duration, Ease::OutQuad),
      _getter(std::move(getter)),
      _setter(std::move(setter)),
      _end(endValue) {}

template <class T>
ValueTween<T>& ValueTween<T>::SetRelative(bool relative) {
    if (IsActive()) _relative = relative;
    return *this;
}

template <class T>
ValueTween<T>& ValueTween<T>::SetFrom(bool from) {
    if (IsActive()) _from = from;
    return *this;
}

template <class T>
ValueTween<T>& ValueTween<T>::SetEndResolver(EndResolver resolver) {
    if (IsActive()) _resolver = std::move(resolver);
    return *this;
}

template <class T>
ValueTween<T>& ValueTween<T>::SetSnapping(bool snapping) {
    if (IsActive()) _snapping = snapping;
    return *this;
}

template <class T>
void ValueTween<T>::Startup() {
    T current = _getter ? _getter() : T{};
    T given = _relative ? current + _end : _end;
    // Both flags can combine: with a current value of 10 and a relative end of 5, given is 15 and
    // the tween plays from 15 to 10.
    if (_from) {
        _start = given;
        _end = current;
    } else {
        _start = current;
        _end = given;
    }
    // Runs after the swap, so the resolver gets the ends in playing order.
    if (_resolver) _end = _resolver(_start, _end);
}

template <class T>
void ValueTween<T>::Render(double, double loopTime, bool, bool) {
    Apply(loopTime);
}

template <class T>
void ValueTween<T>::Apply(double loopTime) {
    if (!_setter) return;
    // A zero duration counts as finished, which avoids the division and shows the end at once.
    float progress = Duration() > 0 ? static_cast<float>(loopTime / Duration()) : 1.0f;
    // The end is set exactly: a + (b - a) * 1 can miss b by a few ulps, and callers compare with it.
    T value = progress >= 1.0f ? _end : Lerp(_start, _end, EaseValue(GetEase(), progress));
    // Rounds only what is written; a tween to 2.5 still holds 2.5 as its end but writes 2.
    _setter(_snapping ? Snap(value) : value);
}

template class ValueTween<float>;
template class ValueTween<Vec2>;
template class ValueTween<Vec3>;
template class ValueTween<Color>;

}  // namespace gf
