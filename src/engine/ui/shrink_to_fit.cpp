#include "engine/ui/shrink_to_fit.h"

#include <algorithm>

#include "engine/core/object.h"

namespace gf {

namespace {

// How far `extent` (measured from the pivot, on one side) may be scaled to stay within `room` on that side.
float SideScale(float extent, float room) {
    if (extent <= 0) return 1.0f;
    return std::max(room, 0.0f) / extent;
}

}  // namespace

float ShrinkToFit::ScaleFor(gf::Rect content, gf::Rect room, float margin) {
    float scale = 1.0f;
    scale = std::min(scale, SideScale(-content.x, -room.x - margin));
    scale = std::min(scale, SideScale(content.x + content.width, room.x + room.width - margin));
    scale = std::min(scale, SideScale(-content.y, -room.y - margin));
    scale = std::min(scale, SideScale(content.y + content.height, room.y + room.height - margin));
    // A window too small for anything still shows the panels, tiny.
    return std::max(scale, 0.1f);
}

void ShrinkToFit::Fit() {
    gf::Rect room = Rect().GetRect();
    if (room.width <= 0 || room.height <= 0) return;  // not laid out yet
    Rect().SetLocalScale(ScaleFor(_content, room, _margin));
}

}  // namespace gf
