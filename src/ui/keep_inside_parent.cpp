#include "ui/keep_inside_parent.h"

#include "engine/core/object.h"
#include "engine/core/rect_transform.h"

namespace gf {

namespace {

// The offset that brings [low, high] into [roomLow, roomHigh], or centres it where it cannot fit.
float Into(float low, float high, float roomLow, float roomHigh) {
    if (high - low > roomHigh - roomLow) return (roomLow + roomHigh) / 2 - (low + high) / 2;
    if (low < roomLow) return roomLow - low;
    if (high > roomHigh) return roomHigh - high;
    return 0;
}

}  // namespace

void KeepInsideParent::Clamp() {
    Object* parent = GetObject().Parent();
    if (!parent) return;
    gf::Rect room = parent->Rect().GetRect();
    if (room.width <= 0 || room.height <= 0) return;  // not laid out yet
    RectTransform& rect = Rect();
    // Both in the parent's space; the own scale is left out, so a card growing in is placed whole.
    Vec3 position = rect.LocalPosition();
    gf::Rect own = rect.GetRect();
    float dx = Into(position.x + own.x, position.x + own.x + own.width, room.x + _margin,
                    room.x + room.width - _margin);
    float dy = Into(position.y + own.y, position.y + own.y + own.height, room.y + _margin,
                    room.y + room.height - _margin);
    if (dx != 0 || dy != 0) rect.SetLocalPosition({position.x + dx, position.y + dy, position.z});
}

}  // namespace gf
