/*
 * Builds ready-made tweens for rects, graphics, canvas groups and text. The simple ones give
 * Tweens::To a getter and a setter for one property. Blendable ones add only each step's change,
 * so they can share a property with other movement. Punches and shakes first fill a list of
 * segments, which PathOn turns into a playing PathTween. The getters and setters hold raw
 * component pointers, so they may run only while that component lives.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rect_transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace gf {
namespace {

// Hands To the object that owns the rect, whereas ColorTo, Fade and FontSize hand it the component
// itself.
template <class T>
Handle<ValueTween<T>> OnRect(RectTransform& rect, std::function<T()> getter,
                             std::function<void(const T&)> setter, T to, float duration) {
    return Tweens::To<T>(rect.GetObject(), std::move(getter), std::move(setter), to, duration);
}

// Brings an angle into -180 to 180 by whole turns. fmod keeps the sign of its input, so both ends
// need a check: 270 gives -90, -270 gives 90 and 540 gives 180.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Shortens v to length max in the same direction and leaves a shorter v alone. A negative max
// counts as 0, and a zero v returns early, which avoids a division by zero.
Vec3 ClampMagnitude(Vec3 v, float max) {
    float length = v.Length();
    if (length <= max || length <= 0) return v;
    return v * (std::max(max, 0.0f) / length);
}

// Segment i of n lasts duration x (i + 1) / (n (n + 1) / 2): the swings slow down as they fade.
double GrowingLength(float duration, int i, int n) {
    // Three segments over 1.2 seconds have the divisor 6 and last 0.2, 0.4 and 0.6 seconds, which
    // add up to the duration again.
    return duration * (i + 1) / (n * (n + 1) / 2.0);
}

// Vibrato counts segments per second: 10 over 0.35 seconds gives 3 after truncation. The minimum
// of two leaves room for a first swing and a closing segment, and keeps the callers from dividing
// by zero.
int SegmentCount(int vibrato, float duration) {
    return std::max(2, static_cast<int>(vibrato * duration));
}

// A blendable tween moves a private value from 0 to `by` and adds each step's change to the real one.
Handle<ValueTween<Vec3>> Blendable(RectTransform& rect, std::function<Vec3()> get,
                                   std::function<void(const Vec3&)> set, Vec3 by, float duration) {
    // The getter and setter share this value, so it must live as long as either of them.
    auto applied = std::make_shared<Vec3>();
    return OnRect<Vec3>(
        rect, [applied] { return *applied; },
        [applied, get = std::move(get), set = std::move(set)](const Vec3& v) {
            // Only the change is added to a fresh reading, which keeps what others wrote since the
            // last step. If the private value goes from 2 to 5 while something else has put the
            // property at 10, it becomes 13.
            Vec3 step = v - *applied;
            *applied = v;
            set(get() + step);
        },
        by, duration);
}

}  // namespace

Tweens::Vec3Tween Tweens::Scale(RectTransform& rect, float to, float duration) {
    return Scale(rect, Vec3{to, to, to}, duration);
}

Tweens::Vec3Tween Tweens::Scale(RectTransform& rect, Vec3 to, float duration) {
    RectTransform* r = &rect;
    return OnRect<Vec3>(
        rect, [r] { return r->LocalScale(); }, [r](const Vec3& v) { r->SetLocalScale(v); }, to, duration);
}

Tweens::Vec3Tween Tweens::MoveLocal(RectTransform& rect, Vec3 to, float duration) {
    RectTransform* r = &rect;
    return OnRect<Vec3>(
        rect, [r] { return r->LocalPosition(); }, [r](const Vec3& v) { r->SetLocalPosition(v); }, to,
        duration);
}

Tweens::FloatTween Tweens::MoveLocalX(RectTransform& rect, float to, float duration) {
    RectTransform* r = &rect;
    return OnRect<float>(
        rect, [r] { return r->LocalPosition().x; },
        [r](const float& x) {
            // Reads the position anew at each step and replaces only x, so other tweens can move y
            // and z at the same time.
            Vec3 p = r->LocalPosition();
            p.x = x;
            r->SetLocalPosition(p);
        },
        to, duration);
}

Tweens::FloatTween Tweens::MoveLocalY(RectTransform& rect, float to, float duration) {
    RectTransform* r = &rect;
    return OnRect<float>(
        rect, [r] { return r->LocalPosition().y; },
        [r](const float& y) {
            // As in MoveLocalX, the other two axes keep whatever value they have at this step.
            Vec3 p = r->LocalPosition();
            p.y = y;
            r->SetLocalPosition(p);
        },
        to, duration);
}

Tweens::Vec3Tween Tweens::MoveLocalBy(RectTransform& rect, Vec3 by, float duration) {
    // The offset goes in as the end value and is then marked relative. Unlike
    // BlendableMoveLocalBy, the setter writes the whole position at each step and so overwrites
    // other movement of the rect.
    auto t = MoveLocal(rect, by, duration);
    t->SetRelative(true);
    return t;
}

Tweens::Vec3Tween Tweens::MoveWorld(RectTransform& rect, Vec3 to, float duration) {
    RectTransform* r = &rect;
    return OnRect<Vec3>(
        rect, [r] { return r->WorldPosition(); }, [r](const Vec3& v) { r->SetWorldPosition(v); }, to,
        duration);
}

Tweens::Vec2Tween Tweens::MoveAnchored(RectTransform& rect, Vec2 to, float duration) {
    RectTransform* r = &rect;
    return OnRect<Vec2>(
        rect, [r] { return r->AnchoredPosition(); }, [r](const Vec2& v) { r->SetAnchoredPosition(v); }, to,
        duration);
}

Tweens::Vec3Tween Tweens::RotateLocal(RectTransform& rect, Vec3 to, float duration, RotateMode mode) {
    RectTransform* r = &rect;
    auto t = OnRect<Vec3>(
        rect, [r] { return r->LocalEulerAngles(); }, [r](const Vec3& v) { r->SetLocalEulerAngles(v); }, to,
        duration);
    if (mode == RotateMode::Shortest) {
        // The end becomes the start plus the shortest turn on each axis. From 350 to 10 the
        // difference of -340 wraps to 20, so the end is 370 and the rect turns 20 degrees forward,
        // not 340 back.
        t->SetEndResolver([](const Vec3& start, const Vec3& end) {
            return start + Vec3{WrapDegrees(end.x - start.x), WrapDegrees(end.y - start.y),
                                WrapDegrees(end.z - start.z)};
        });
    }
    return t;
}

Tweens::Vec2Tween Tweens::SizeDelta(RectTransform& rect, Vec2 to, float duration) {
    RectTransform* r = &rect;
    return OnRect<Vec2>(
        rect, [r] { return r->SizeDelta(); }, [r](const Vec2& v) { r->SetSizeDelta(v); }, to, duration);
}

Tweens::ColorTween Tweens::ColorTo(Graphic& graphic, Color to, float duration) {
    Graphic* g = &graphic;
    return To<Color>(
        graphic, [g] { return g->GetColor(); }, [g](const Color& c) { g->SetColor(c); }, to, duration);
}

Tweens::FloatTween Tweens::Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return To<float>(
        graphic, [g] { return g->Alpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha, duration);
}

Tweens::FloatTween Tweens::Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return To<float>(
        group, [g] { return g->Alpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha, duration);
}

Tweens::FloatTween Tweens::FontSize(Text& text, float to, float duration) {
    Text* t = &text;
    return To<float>(
        text, [t] { return t->FontSize(); }, [t](const float& s) { t->SetFontSize(s); }, to, duration);
}

// Several of these can overlap on one rect, since each adds its own share: moves by 10 and by 5
// along x end 15 away from the start.
Tweens::Vec3Tween Tweens::BlendableMoveLocalBy(RectTransform& rect, Vec3 by, float duration) {
    RectTransform* r = &rect;
    return Blendable(
        rect, [r] { return r->LocalPosition(); }, [r](const Vec3& v) { r->SetLocalPosition(v); }, by,
        duration);
}

// The change is added to the scale, not multiplied into it: 0.5 takes a scale of 1 to 1.5 and a
// scale of 2 to 2.5.
Tweens::Vec3Tween Tweens::BlendableScaleBy(RectTransform& rect, Vec3 by, float duration) {
    RectTransform* r = &rect;
    return Blendable(
        rect, [r] { return r->LocalScale(); }, [r](const Vec3& v) { r->SetLocalScale(v); }, by, duration);
}

namespace {

// Swings alternate between the punch's direction and its opposite, shrinking by an equal share
// each time; elasticity scales only the opposite ones. A punch of length 10 with duration 1,
// vibrato 5 and elasticity 0.5 has 5 segments and a decay of 2, so the offsets along the punch are
// 10, -4, 6, -2 and 0.
template <class List>
void FillPunchSegments(List& segments, Vec3 punch, float duration, int vibrato, float elasticity) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    float strength = punch.Length();
    int n = SegmentCount(vibrato, duration);
    float decay = strength / n;
    // The final count is known here, so the list takes one block and never regrows; a pooled list
    // thus leaves no outgrown blocks behind.
    segments.reserve(n);
    for (int i = 0; i < n; ++i) {
        Vec3 offset;
        if (i == 0)
            offset = punch;
        else if (i == n - 1)
            offset = {};
        else if (i % 2 == 1)
            offset = -ClampMagnitude(punch, (strength - i * decay) * elasticity);
        else
            offset = ClampMagnitude(punch, strength - i * decay);
        segments.push_back({offset, GrowingLength(duration, i, n), Ease::OutQuad});
    }
}

// Each swing points roughly opposite to the one before. With fadeOut the magnitude drops by an
// equal share after each swing, so 10 over 5 segments is used as 10, 8, 6 and 4, and the segments
// grow longer; without it, magnitude and length stay constant. When perAxis is off, only
// strength.x is read.
template <class List>
void FillShakeSegments(List& segments, Random& random, float duration, Vec3 strength, bool perAxis,
                       int vibrato, float randomness, bool fadeOut, bool rotation) {
    float magnitude = perAxis ? strength.Length() : strength.x;
    int n = SegmentCount(vibrato, duration);
    float decay = magnitude / n;
    segments.reserve(n);
    float angle = random.Range(0.0f, 360.0f);
    for (int i = 0; i < n; ++i) {
        Vec3 offset;
        if (i < n - 1) {
            // Half a turn from the last direction, give or take the randomness: after 100 degrees
            // with a randomness of 90, the next angle lies between -170 and 10.
            if (i > 0) angle = angle - 180 + random.Range(-randomness, randomness);
            float c = magnitude * std::cos(angle * kDeg2Rad);
            float s = magnitude * std::sin(angle * kDeg2Rad);
            // A rotation turns about z (and x) by the swing's first component, about y by its second.
            offset = rotation ? Vec3{c, s, c} : Vec3{c, s, 0};
            if (perAxis) {
                // The magnitude is the length of strength and can exceed a single axis: (3, 4, 0)
                // gives 5, so x is held to 3 and y to 4. An axis of zero strength stays still.
                // fabs keeps the lower bound from passing the upper when a strength is negative,
                // as std::clamp requires.
                offset.x = std::clamp(offset.x, -std::fabs(strength.x), std::fabs(strength.x));
                offset.y = std::clamp(offset.y, -std::fabs(strength.y), std::fabs(strength.y));
                offset.z = std::clamp(offset.z, -std::fabs(strength.z), std::fabs(strength.z));
            }
            if (fadeOut) magnitude -= decay;
        }
        double length = fadeOut ? GrowingLength(duration, i, n) : duration / static_cast<double>(n);
        segments.push_back({offset, length, Ease::Linear});
    }
}

// A path tween on `rect` whose segments `fill` writes into a list from the manager's pool.
template <class Fill>
Handle<PathTween> PathOn(RectTransform& rect, std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                         Fill&& fill) {
    TweenManager& manager = TweenManager::Of(rect.GetObject().GetEngine());
    PathTween::SegmentList segments{TweenAllocator<PathTween::Segment>(manager.Pool())};
    // Called at once and not stored, so the callers' fill lambdas may capture by reference. The
    // getter and setter outlive this call and therefore capture the rect pointer by value.
    fill(segments);
    auto tween = manager.Make<PathTween>(std::move(get), std::move(set), std::move(segments));
    // Set before the tween joins the list that TweenManager::Kill and IsTweening search by target.
    tween->SetTarget(rect.GetObject());
    return manager.Play(std::move(tween));
}

}  // namespace

// Gives the segments in an ordinary vector and starts no tween; the fill function is a template so
// that it serves this list and the pooled one alike.
std::vector<PathTween::Segment> Tweens::PunchSegments(Vec3 punch, float duration, int vibrato,
                                                      float elasticity) {
    std::vector<PathTween::Segment> segments;
    FillPunchSegments(segments, punch, duration, vibrato, elasticity);
    return segments;
}

// Uses the caller's generator, calling Range once for the first angle and once for each later
// swing except the closing segment: n - 1 calls for n segments.
std::vector<PathTween::Segment> Tweens::ShakeSegments(Random& random, float duration, Vec3 strength,
                                                      bool perAxis, int vibrato, float randomness,
                                                      bool fadeOut, bool rotation) {
    std::vector<PathTween::Segment> segments;
    FillShakeSegments(segments, random, duration, strength, perAxis, vibrato, randomness, fadeOut, rotation);
    return segments;
}

Tweens::Path Tweens::PunchPosition(RectTransform& rect, Vec3 punch, float duration, int vibrato,
                                   float elasticity) {
    RectTransform* r = &rect;
    return PathOn(
        rect, [r] { return r->LocalPosition(); }, [r](const Vec3& v) { r->SetLocalPosition(v); },
        [&](auto& segments) { FillPunchSegments(segments, punch, duration, vibrato, elasticity); });
}

Tweens::Path Tweens::PunchScale(RectTransform& rect, Vec3 punch, float duration, int vibrato,
                                float elasticity) {
    RectTransform* r = &rect;
    return PathOn(
        rect, [r] { return r->LocalScale(); }, [r](const Vec3& v) { r->SetLocalScale(v); },
        [&](auto& segments) { FillPunchSegments(segments, punch, duration, vibrato, elasticity); });
}

// The punch is in degrees for each Euler angle, and its length over all three sets the decay.
Tweens::Path Tweens::PunchRotation(RectTransform& rect, Vec3 punch, float duration, int vibrato,
                                   float elasticity) {
    RectTransform* r = &rect;
    return PathOn(
        rect, [r] { return r->LocalEulerAngles(); }, [r](const Vec3& v) { r->SetLocalEulerAngles(v); },
        [&](auto& segments) { FillPunchSegments(segments, punch, duration, vibrato, elasticity); });
}

Tweens::Path Tweens::ShakePosition(RectTransform& rect, float duration, Vec3 strength, int vibrato,
                                   float randomness, bool snapping, bool fadeOut) {
    RectTransform* r = &rect;
    Random& random = rect.GetObject().GetEngine().GetRandom();
    auto t = PathOn(
        rect, [r] { return r->LocalPosition(); }, [r](const Vec3& v) { r->SetLocalPosition(v); },
        [&](auto& segments) {
            // Without rotation the swing lies in the x-y plane, so strength.z moves nothing along
            // z but still adds to the length that sets the magnitude.
            FillShakeSegments(segments, random, duration, strength, true, vibrato, randomness, fadeOut, false);
        });
    // Play has only queued the tween, so the option is in place before its first advance.
    t->SetSnapping(snapping);
    return t;
}

Tweens::Path Tweens::ShakePosition(RectTransform& rect, float duration, float strength, int vibrato,
                                   float randomness, bool snapping, bool fadeOut) {
    RectTransform* r = &rect;
    Random& random = rect.GetObject().GetEngine().GetRandom();
    auto t = PathOn(
        rect, [r] { return r->LocalPosition(); }, [r](const Vec3& v) { r->SetLocalPosition(v); },
        [&](auto& segments) {
            // With the per-axis limits off, the x entry alone sets the magnitude, and swings go
            // equally far in any direction of the plane.
            FillShakeSegments(segments, random, duration, Vec3{strength, strength, 0}, false, vibrato,
                              randomness, fadeOut, false);
        });
    t->SetSnapping(snapping);
    return t;
}

Tweens::Path Tweens::ShakeRotation(RectTransform& rect, float duration, Vec3 strength, int vibrato,
                                   float randomness, bool fadeOut) {
    RectTransform* r = &rect;
    Random& random = rect.GetObject().GetEngine().GetRandom();
    return PathOn(
        rect, [r] { return r->LocalEulerAngles(); }, [r](const Vec3& v) { r->SetLocalEulerAngles(v); },
        [&](auto& segments) {
            // Rotation puts the cosine on x and z and the sine on y, each held to its own
            // strength: (0, 0, 15) turns the rect about z only, by at most 15 degrees either way.
            FillShakeSegments(segments, random, duration, strength, true, vibrato, randomness, fadeOut, true);
        });
}

}  // namespace gf
