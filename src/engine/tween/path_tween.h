#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_pool.h"

namespace gf {

// Moves a Vec3 value through offsets from its start value, one segment after another; punches and
// shakes are built on it. The tween's own ease is not used: each segment has its own.
class PathTween final : public Tween {
public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(const Vec3&)>;
    struct Segment {
        Vec3 offset;    // reached at the end of the segment, relative to the start value
        double length;  // seconds
        Ease ease;
    };

    using SegmentList = std::vector<Segment, TweenAllocator<Segment>>;

    PathTween(Getter getter, Setter setter, SegmentList segments);
    GF_TWEEN_FLUENT_SETTERS(PathTween)

    PathTween& SetSnapping(bool snapping = true);
    const SegmentList& Segments() const { return _segments; }
    Vec3 StartValue() const { return _start; }

protected:
    void Startup() override;
    void Render(double previousLoopTime, double loopTime, bool newLoop, bool forwards) override;
    void OnReset() override;

private:
    Vec3 OffsetAt(double time) const;

    Getter _getter;
    Setter _setter;
    SegmentList _segments;
    Vec3 _start;
    bool _snapping = false;
};

}  // namespace gf
