#pragma once

#include "engine/core/math.h"

namespace gf {

class RectTransform;

// Placement helpers for building scenes in code. Bands are measured from the top of the parent,
// in reference units, as the play screen's layout is written.
namespace layout {

// Full width of the parent minus the insets, `height` tall, its top edge `top` below the parent's top.
void TopBand(RectTransform& rect, float top, float height, float leftInset = 0, float rightInset = 0);
// A fixed-size rectangle whose centre sits `centreFromTop` below the parent's top, `x` from its centre.
void TopCentred(RectTransform& rect, Vec2 size, float centreFromTop, float x = 0);
// Covers the parent with the given insets.
void Fill(RectTransform& rect, float left = 0, float bottom = 0, float right = 0, float top = 0);

}  // namespace layout
}  // namespace gf
