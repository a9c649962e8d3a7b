#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/pointer_event_data.h"

namespace gf::app {

struct PointerInputEvent {
    PointerEventKind kind;
    int pointerId;
    Vec2 screenPosition;  // pixels, origin bottom-left, y up
    bool operator==(const PointerInputEvent&) const = default;
};

// Turns the window's mouse and touch input into pointer events: mouse button 1 and the first
// finger are pointer 0, further fingers take the next free ids. Window coordinates (y down, in
// window points) become screen pixels of the drawable (high-DPI) with the origin at the bottom-left.
class PointerInput {
public:
    void SetSizes(Vec2 windowSize, Vec2 drawableSize);
    Vec2 WindowToScreen(Vec2 windowPoint) const;
    Vec2 NormalizedToScreen(Vec2 normalized) const;

    std::optional<PointerInputEvent> MouseDown(int button, Vec2 windowPoint);
    std::optional<PointerInputEvent> MouseMove(Vec2 windowPoint);
    std::optional<PointerInputEvent> MouseUp(int button, Vec2 windowPoint);
    // Touch positions come normalised to 0..1 of the window, y down.
    std::optional<PointerInputEvent> FingerDown(std::int64_t finger, Vec2 normalized);
    std::optional<PointerInputEvent> FingerMove(std::int64_t finger, Vec2 normalized);
    std::optional<PointerInputEvent> FingerUp(std::int64_t finger, Vec2 normalized);
    // Releases every held pointer where it was last seen (the window lost focus).
    std::vector<PointerInputEvent> ReleaseAll();

private:
    struct Finger {
        int id;
        Vec2 last;
    };
    int FreeId() const;

    Vec2 _windowSize{1, 1};
    Vec2 _drawableSize{1, 1};
    bool _mouseDown = false;
    Vec2 _mouseLast;
    std::map<std::int64_t, Finger> _fingers;
};

}  // namespace gf::app
