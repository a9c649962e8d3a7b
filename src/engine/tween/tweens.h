#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/path_tween.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/value_tween.h"

namespace gf {

class Graphic;
class CanvasGroup;
class Text;

// How a rotation tween turns: the shortest way per axis (change wrapped into -180..180), or the whole
// way, by the plain difference (0 -> 359 turns almost a full circle counter-clockwise).
enum class RotateMode { Shortest, WholeWay };

// Factories of the tweens the game plays. Each starts playing at once (from the next tween phase if
// the manager is running) on the engine of its target, and is killed when its target is destroyed.
// Durations are seconds; the default ease is out-quad. Insert the result into a sequence to let the
// sequence drive it instead.
//
//   auto s = Tweens::NewSequence(engine);
//   s->Append(Tweens::Scale(rect, 1.2f, 0.5f))
//       .Join(Tweens::Fade(*group, 1, 0.5f))
//       .AppendInterval(0.25f)
//       .Append(Tweens::PunchScale(rect, {0.2f, 0.2f, 0.2f}, 0.2f, 10, 1))
//       .AppendCallback([] { LogInfo("shown"); })
//       .SetTimeScale(1 / duration);
//   s->OnComplete([this] { Next(); });
//   bool completed = co_await s.WaitForCompletion();  // in a routine; false when killed
class Tweens {
public:
    using Vec3Tween = Handle<ValueTween<Vec3>>;
    using Vec2Tween = Handle<ValueTween<Vec2>>;
    using FloatTween = Handle<ValueTween<float>>;
    using ColorTween = Handle<ValueTween<Color>>;
    using Path = Handle<PathTween>;

    static Handle<Sequence> NewSequence(Engine& engine) { return TweenManager::Of(engine).CreateSequence(); }

    static Vec3Tween Scale(RectTransform& rect, float to, float duration);
    static Vec3Tween Scale(RectTransform& rect, Vec3 to, float duration);
    static Vec3Tween MoveLocal(RectTransform& rect, Vec3 to, float duration);
    static FloatTween MoveLocalX(RectTransform& rect, float to, float duration);
    static FloatTween MoveLocalY(RectTransform& rect, float to, float duration);
    // Relative: ends at start + by, resolved when it starts.
    static Vec3Tween MoveLocalBy(RectTransform& rect, Vec3 by, float duration);
    static Vec3Tween MoveWorld(RectTransform& rect, Vec3 to, float duration);
    static Vec2Tween MoveAnchored(RectTransform& rect, Vec2 to, float duration);
    static Vec3Tween RotateLocal(RectTransform& rect, Vec3 to, float duration,
                                 RotateMode mode = RotateMode::Shortest);
    static Vec2Tween SizeDelta(RectTransform& rect, Vec2 to, float duration);

    static ColorTween ColorTo(Graphic& graphic, Color to, float duration);
    static FloatTween Fade(Graphic& graphic, float alpha, float duration);
    static FloatTween Fade(CanvasGroup& group, float alpha, float duration);
    static FloatTween FontSize(Text& text, float to, float duration);

    // Blendable relative moves: each adds its own increments to the value, so several of them (or one
    // and another tween of the same value) add up instead of fighting.
    static Vec3Tween BlendableMoveLocalBy(RectTransform& rect, Vec3 by, float duration);
    static Vec3Tween BlendableScaleBy(RectTransform& rect, Vec3 by, float duration);

    // Punches swing around the start value and always end on it. Vibrato: swings per second of duration;
    // elasticity 0..1: how far the back-swings go past the start.
    static Path PunchPosition(RectTransform& rect, Vec3 punch, float duration, int vibrato = 10,
                              float elasticity = 1);
    static Path PunchScale(RectTransform& rect, Vec3 punch, float duration, int vibrato = 10,
                           float elasticity = 1);
    static Path PunchRotation(RectTransform& rect, Vec3 punch, float duration, int vibrato = 10,
                              float elasticity = 1);

    // Shakes jitter around the start value within the strength and end on it. Randomness in degrees
    // (0: back and forth along one axis). Position shakes stay in the plane (z unchanged).
    static Path ShakePosition(RectTransform& rect, float duration, Vec3 strength, int vibrato = 10,
                              float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Path ShakePosition(RectTransform& rect, float duration, float strength, int vibrato = 10,
                              float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Path ShakeRotation(RectTransform& rect, float duration, Vec3 strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);

    // Any value of an Object or Component through a getter and a setter (T: float, Vec2, Vec3, Color).
    template <class T, class Target>
    requires std::is_base_of_v<Object, Target> || std::is_base_of_v<Component, Target>
    static Handle<ValueTween<T>> To(Target& target, std::type_identity_t<std::function<T()>> getter,
                                    std::type_identity_t<std::function<void(const T&)>> setter, T to,
                                    float duration) {
        TweenManager& manager = TweenManager::Of(target.GetEngine());
        auto tween = manager.Make<ValueTween<T>>(std::move(getter), std::move(setter), to, duration);
        tween->SetTarget(target);
        return manager.Play(std::move(tween));
    }

    // The offsets behind the punches and shakes, for tests and custom paths.
    static std::vector<PathTween::Segment> PunchSegments(Vec3 punch, float duration, int vibrato,
                                                         float elasticity);
    static std::vector<PathTween::Segment> ShakeSegments(Random& random, float duration, Vec3 strength,
                                                         bool perAxis, int vibrato, float randomness,
                                                         bool fadeOut, bool rotation);
};

}  // namespace gf
