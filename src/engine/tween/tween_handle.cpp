/*
 * Supplies the shared, already discarded tween that a Handle's arrow operator falls back on when
 * the handle is empty. Each version builds its tween on first use as a function-local static,
 * discards it before handing it out, and returns that same object on later calls.
 */
#include "engine/tween/tween_handle.h"

#include "engine/tween/path_tween.h"
#include "engine/tween/sequence.h"
#include "engine/tween/value_tween.h"

namespace gf {
namespace {

template <class T>
std::shared_ptr<T> MakeDead(std::shared_ptr<T> t) {
    t->Discard();
    return t;
}

}  // namespace

template <>
Tween& DeadTween<Tween>() {
    // The caller sees only the base type, so a Sequence serves here; it is a separate object from
    // the one DeadTween<Sequence> returns.
    static auto dead = MakeDead(std::make_shared<Sequence>());
    return *dead;
}
template <>
Sequence& DeadTween<Sequence>() {
    static auto dead = MakeDead(std::make_shared<Sequence>());
    return *dead;
}
template <>
PathTween& DeadTween<PathTween>() {
    static auto dead =
        MakeDead(std::make_shared<PathTween>(nullptr, nullptr, PathTween::SegmentList{}));
    return *dead;
}

#define GF_DEAD_VALUE_TWEEN(T)                                                                     \
    template <>                                                                                    \
    ValueTween<T>& DeadTween<ValueTween<T>>() {                                                    \
        static auto dead = MakeDead(std::make_shared<ValueTween<T>>(nullptr, nullptr, T{}, 0.0f)); \
        return *dead;                                                                              \
    }
GF_DEAD_VALUE_TWEEN(float)
GF_DEAD_VALUE_TWEEN(Vec2)
GF_DEAD_VALUE_TWEEN(Vec3)
GF_DEAD_VALUE_TWEEN(Color)
#undef GF_DEAD_VALUE_TWEEN

}  // namespace gf
