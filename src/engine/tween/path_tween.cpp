/*
 * Plays a chain of eased offsets on top of a value read once, when the tween first moves. Each
 * render finds the segment that holds the loop time and passes start plus offset to the setter.
 */
#include "engine/tween/path_tween.h"

namespace gf {
namespace {
double TotalLength(const PathTween::SegmentList& segments) {
    double total = 0;
    for (auto& s : segments) total += s.length;
    return total;
}
}  // namespace

// The base is initialised before the members, so the lengths are summed before the list is moved
// from.
PathTween::PathTween(Getter getter, Setter setter, SegmentList segments)
    : Tween(TotalLength(segments), Ease::Linear),
      _getter(std::move(getter)),
      _setter(std::move(setter)),
      _segments(std::move(segments)) {}

PathTween& PathTween::SetSnapping(bool snapping) {
    if (IsActive()) _snapping = snapping;
    return *this;
}

void PathTween::Startup() {
    _start = _getter ? _getter() : Vec3{};
}

void PathTween::OnReset() {
    if (_setter) _setter(_start);
}

Vec3 PathTween::OffsetAt(double time) const {
    Vec3 from;
    double begin = 0;
    for (std::size_t i = 0; i < _segments.size(); ++i) {
        const Segment& s = _segments[i];
        double end = begin + s.length;
        bool last = i + 1 == _segments.size();
        // The last segment also takes the exact end time. With lengths 1 and 2, time 2 is progress
        // 0.5 of the second.
        if (time < end || last) {
            float progress = s.length > 0 ? static_cast<float>((time - begin) / s.length) : 1.0f;
            return Lerp(from, s.offset, EaseValue(s.ease, progress));
        }
        from = s.offset;
        begin = end;
    }
    return {};
}

void PathTween::Render(double, double loopTime, bool, bool) {
    if (!_setter) return;
    Vec3 v = _start + OffsetAt(loopTime);
    if (_snapping) v = {RoundHalfEven(v.x), RoundHalfEven(v.y), RoundHalfEven(v.z)};
    _setter(v);
}

}  // namespace gf
