#pragma once

#include "engine/render/rounded_corners.h"

namespace gf {

// The texture a soft drop shadow of a rounded rectangle is drawn from, as nine slices like the
// sharp corners: the same rounded outline, blurred over `blur` texels on either side of it, so the
// shadow fades smoothly to nothing `blur` texels outside the outline and is full `blur` texels
// inside. The fringe widens by the blur; the flat texels between the corners stay flat.
struct SoftShadowCorners {
    static RoundedCorners Build(float radiusX, float radiusY, float blur, bool withPixels);
    // The shadow's alpha at signed distance `d` from the outline (negative inside), for `blur` > 0.
    static float Falloff(float d, float blur);
};

}  // namespace gf
