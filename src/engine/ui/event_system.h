#pragma once

#include <map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_event_data.h"

namespace gf {

class Object;
class Component;

// Turns queued pointer events (from the window, a replay or a test) into handler calls at the
// Input phase of the frame. The element hit is the topmost one that takes pointers: canvases by
// effective sorting order (higher first), then reverse drawing order inside a canvas. An element
// takes pointers when it is active, has an enabled Graphic whose RaycastTarget() is true, contains
// the point in its (rotated) rectangle, and its canvas groups let pointers through (a canvas whose
// GraphicRaycaster is disabled takes none). Equal sorting orders: the persistent scene's canvases lie
// over the active scene's, later canvases over earlier ones, as they are drawn.
//
// A press goes to the first IPointerDownHandler that consumes it, from the element hit up through its
// parents. Drags and the release go to the object that took the press (drags: to the first drag
// handler above the element hit when nobody took it), passing up the parents when declined.
class EventSystem final : public EngineSystem {
public:
    // Queues one pointer event; it is handled at the next Input phase, in queue order.
    void QueuePointer(PointerEventKind kind, int pointerId, Vec2 screenPosition);
    // Handles the queued events now (the Input phase calls this).
    void ProcessQueue();

    // The topmost element that takes pointers at a screen point, or null.
    Object* Raycast(Vec2 screenPosition);
    // Every element that takes pointers at the point, topmost first.
    std::vector<Object*> RaycastAll(Vec2 screenPosition);

    // Whether a pointer is held down, and the object that took its press (null if none did).
    bool IsPointerDown(int pointerId) const;
    Object* PressedObject(int pointerId) const;
    int PointersDownCount() const { return static_cast<int>(_pointers.size()); }

    // While disabled, queued events are dropped and held pointers are released without events.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);

    void OnFrame(FramePhase phase, Engine& engine) override;

    static EventSystem& Of(Engine& engine);

private:
    struct QueuedEvent {
        PointerEventKind kind;
        int pointerId;
        Vec2 position;
    };
    struct PointerState {
        PointerEventData data;
        Ref<Object> clickTarget;  // the click handler's object found at the press
        Ref<Object> dragTarget;   // where drags start: the press taker, else the first drag handler
    };

    struct Hit {
        int sortingOrder;
        int scene;
        int drawIndex;
        Object* object;
    };
    struct Walker;
    // Every element that takes pointers at the point into _hits, in the order the walk met them.
    void CollectHits(Vec2 screenPosition);

    void HandleDown(int pointerId, Vec2 position);
    void HandleDrag(int pointerId, Vec2 position);
    void HandleUp(int pointerId, Vec2 position);

    Engine* _engine = nullptr;
    std::vector<QueuedEvent> _queue;
    // Kept to reuse their room: the batch being handled trades places with the queue, and the hits
    // of the last raycast.
    std::vector<QueuedEvent> _spareBatch;
    std::vector<Hit> _hits;
    std::map<int, PointerState> _pointers;
    bool _enabled = true;
};

}  // namespace gf
