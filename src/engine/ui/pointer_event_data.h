#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace gf {

class Object;

enum class PointerEventKind { Down, Drag, Up };

// What a pointer handler learns about the pointer. Mouse button 1 and the first finger are
// pointer id 0. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // where the pointer is now
    Vec2 pressPosition;  // where it went down
    Vec2 delta;          // movement since the previous event of this pointer
    // The object whose handler took the press (null before it is taken or once it is destroyed).
    Ref<Object> pointerPress;
    // The element the raycast hit at the press (the first object asked).
    Ref<Object> pressRaycast;
    // The element under the pointer now (null over nothing that takes pointers).
    Ref<Object> currentRaycast;
    bool dragging = false;  // at least one drag event came after the press
};

}  // namespace gf
