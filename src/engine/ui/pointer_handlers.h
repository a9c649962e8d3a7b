#pragma once

#include "engine/ui/pointer_event_data.h"

namespace gf {

// Mix-ins a Component also derives from to receive pointer events from the EventSystem.
// A handler returns true when it consumed the event; false hands it to the next handler up the
// parents (a later component on the same object first, then the parent object's).

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual bool OnPointerDown(const PointerEventData& eventData) = 0;
};

// Drags and the release go to the object that took the press, even once the pointer has left it.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual bool OnPointerUp(const PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual bool OnBeginDrag(const PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual bool OnDrag(const PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual bool OnEndDrag(const PointerEventData& eventData) = 0;
};

// A press and a release over the same element. The click target is the object that took the press
// when it has a click handler (none when it has not), or, when nobody took the press, the first
// object with a click handler up from the element hit. The release clicks when the first click
// handler up from the element it hits is that same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual bool OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace gf
