#pragma once

namespace gf {

// Shapes of a tween's progress. A tween that names none uses OutQuad; sequences run linearly.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
    OutBounce,
    InSine,
    OutSine,
    InOutSine,
};

// The eased value of progress t (0..1). Back and elastic eases overshoot outside 0..1 on purpose.
float EaseValue(Ease ease, float t);

}  // namespace gf
