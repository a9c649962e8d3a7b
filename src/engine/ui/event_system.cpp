#include "engine/ui/event_system.h"

#include <algorithm>
#include <exception>
#include <string>
#include <tuple>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/pointer_handlers.h"

namespace gf {

struct EventSystem::Walker {
    Vec2 point;
    int scene = 0;
    int drawIndex = 0;
    std::vector<Hit>* hits;

    void Visit(Object& o, const Canvas* canvas, bool receives) {
        if (!o.ActiveSelf() || o.IsDestroyPending())
            return;  // a doomed object is already gone for the player
        if (auto* c = o.FindTagged<Canvas>(kTagCanvas)) {
            if (!c->Enabled()) return;  // a disabled canvas draws nothing and takes nothing
            canvas = c;
            if (auto* r = o.GetComponent<GraphicRaycaster>()) receives = r->Enabled();
        }
        int index = drawIndex++;
        if (receives && TakesPointer(o)) {
            hits->push_back({canvas ? canvas->EffectiveSortingOrder() : 0, scene, index, &o});
        }
        for (std::size_t i = 0; i < o.ChildCount(); ++i) Visit(*o.Child(i), canvas, receives);
    }

    bool TakesPointer(Object& o) const {
        if (!(o.ComponentTags() & kTagGraphic)) return false;
        bool target = false;
        for (auto& c : o.Components()) {
            if (!(c->Tags() & kTagGraphic)) continue;
            auto* g = static_cast<const Graphic*>(c.get());
            if (g->Enabled() && g->RaycastTarget()) {
                target = true;
                break;
            }
        }
        // Only graphics that take pointers need their place on the screen, kept between frames.
        if (!target || !o.Rect().ContainsWorldPoint(o.Rect().World(), point)) return false;
        return CanvasGroup::EffectiveBlocksRaycasts(o);
    }
};

namespace {

template <class Handler, class Call>
bool Offer(Object& o, Call call) {
    // Index loop and a weak ref: a handler may add components or destroy its object.
    Ref<Object> alive(&o);
    for (std::size_t i = 0; alive && i < o.Components().size(); ++i) {
        Component* c = o.Components()[i].get();
        auto* h = dynamic_cast<Handler*>(c);
        if (!h || !c->IsActiveAndEnabled()) continue;
        try {
            if (call(*h)) return true;
        } catch (...) {
            LogError("Pointer handler of " + o.Name() +
                     " failed: " + DescribeException(std::current_exception()));
            return true;  // a failing handler still took the event; it must not reach its parents
        }
    }
    return false;
}

template <class Handler>
bool HasHandler(const Object& o) {
    for (auto& c : o.Components())
        if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
}

template <class Handler>
Object* FindHandler(Object* from) {
    for (Object* o = from; o; o = o->Parent())
        if (HasHandler<Handler>(*o)) return o;
    return nullptr;
}

// Offers the event from `from` up through its parents; returns the object that consumed it.
template <class Handler, class Call>
Object* Bubble(Object* from, Call call) {
    for (Ref<Object> o(from); o;) {
        if (o->IsDestroyPending()) return nullptr;
        if (o->ActiveInHierarchy() && Offer<Handler>(*o, call)) return o.Get();
        if (!o) return nullptr;
        o = o->Parent();
    }
    return nullptr;
}

}  // namespace

EventSystem& EventSystem::Of(Engine& engine) {
    auto& system = engine.GetSystem<EventSystem>();
    system._engine = &engine;
    return system;
}

void EventSystem::QueuePointer(PointerEventKind kind, int pointerId, Vec2 screenPosition) {
    if (_enabled) _queue.push_back({kind, pointerId, screenPosition});
}

void EventSystem::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) {
        _queue.clear();
        _pointers.clear();
    }
}

bool EventSystem::IsPointerDown(int pointerId) const {
    return _pointers.count(pointerId) != 0;
}

Object* EventSystem::PressedObject(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : it->second.data.pointerPress.Get();
}

void EventSystem::OnFrame(FramePhase phase, Engine& engine) {
    _engine = &engine;
    if (phase == FramePhase::Input) ProcessQueue();
}

void EventSystem::ProcessQueue() {
    // Handlers may queue further events; those wait for the next frame. The batch takes the spare
    // buffer's room (a nested call finds none and makes its own).
    std::vector<QueuedEvent> batch = std::move(_spareBatch);
    batch.clear();
    batch.swap(_queue);
    for (auto& e : batch) {
        if (!_enabled) break;
        switch (e.kind) {
            case PointerEventKind::Down:
                HandleDown(e.pointerId, e.position);
                break;
            case PointerEventKind::Drag:
                HandleDrag(e.pointerId, e.position);
                break;
            case PointerEventKind::Up:
                HandleUp(e.pointerId, e.position);
                break;
        }
    }
    batch.clear();
    _spareBatch = std::move(batch);
}

void EventSystem::CollectHits(Vec2 screenPosition) {
    _hits.clear();
    if (!_engine) return;
    Walker walker{screenPosition, 0, 0, &_hits};
    Scene* scenes[] = {&_engine->ActiveScene(), &_engine->PersistentScene()};
    for (int s = 0; s < 2; ++s) {
        walker.scene = s;
        Object& root = scenes[s]->Root();
        for (std::size_t i = 0; i < root.ChildCount(); ++i) walker.Visit(*root.Child(i), nullptr, true);
    }
}

namespace {
// Whether `a` lies over `b`. No two hits tie: draw indices are unique within a scene.
bool Over(const auto& a, const auto& b) {
    return std::tie(a.sortingOrder, a.scene, a.drawIndex) > std::tie(b.sortingOrder, b.scene, b.drawIndex);
}
}  // namespace

std::vector<Object*> EventSystem::RaycastAll(Vec2 screenPosition) {
    CollectHits(screenPosition);
    std::sort(_hits.begin(), _hits.end(), [](const Hit& a, const Hit& b) { return Over(a, b); });
    std::vector<Object*> out;
    out.reserve(_hits.size());
    for (auto& h : _hits) out.push_back(h.object);
    return out;
}

Object* EventSystem::Raycast(Vec2 screenPosition) {
    CollectHits(screenPosition);
    const Hit* top = nullptr;
    for (const Hit& h : _hits)
        if (!top || Over(h, *top)) top = &h;
    return top ? top->object : nullptr;
}

void EventSystem::HandleDown(int pointerId, Vec2 position) {
    // A press without a release in between: the earlier press ends where the new one begins.
    if (IsPointerDown(pointerId)) HandleUp(pointerId, position);

    PointerState& state = _pointers[pointerId];
    state = PointerState{};
    PointerEventData& data = state.data;
    data.pointerId = pointerId;
    data.position = position;
    data.pressPosition = position;
    Object* hit = Raycast(position);
    data.pressRaycast = hit;
    data.currentRaycast = hit;
    if (!hit) return;

    PointerEventData sent = data;
    Object* taker =
        Bubble<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { return h.OnPointerDown(sent); });
    // The handler may have ended this pointer (by disabling the system, say).
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) return;
    PointerState& s = it->second;
    s.data.pointerPress = taker;
    if (taker)
        s.clickTarget = HasHandler<IPointerClickHandler>(*taker) ? taker : nullptr;
    else
        s.clickTarget = FindHandler<IPointerClickHandler>(hit);
    s.dragTarget = taker ? taker : FindHandler<IDragHandler>(hit);
}

void EventSystem::HandleDrag(int pointerId, Vec2 position) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) return;  // movement without a press is not a drag
    PointerEventData& data = it->second.data;
    data.delta = position - data.position;
    data.position = position;
    data.currentRaycast = Raycast(position);
    Ref<Object> target = it->second.dragTarget;
    bool begin = !data.dragging;
    data.dragging = true;
    if (!target) return;
    PointerEventData sent = data;
    if (begin)
        Bubble<IBeginDragHandler>(target.Get(), [&](IBeginDragHandler& h) { return h.OnBeginDrag(sent); });
    // The begin-drag handler may have ended the target.
    if (target) Bubble<IDragHandler>(target.Get(), [&](IDragHandler& h) { return h.OnDrag(sent); });
}

void EventSystem::HandleUp(int pointerId, Vec2 position) {
    auto it = _pointers.find(pointerId);
    if (it == _pointers.end()) return;
    PointerState state = it->second;
    _pointers.erase(it);

    PointerEventData& data = state.data;
    data.delta = position - data.position;
    data.position = position;
    data.currentRaycast = Raycast(position);
    PointerEventData sent = data;

    if (Object* press = data.pointerPress.Get())
        Bubble<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { return h.OnPointerUp(sent); });
    // Looked up after the release handler ran: it may have ended either object.
    if (Object* click = state.clickTarget.Get()) {
        Object* hit = data.currentRaycast.Get();
        if (hit && FindHandler<IPointerClickHandler>(hit) == click)
            Bubble<IPointerClickHandler>(click,
                                         [&](IPointerClickHandler& h) { return h.OnPointerClick(sent); });
    }
    if (data.dragging)
        if (Object* drag = state.dragTarget.Get())
            Bubble<IEndDragHandler>(drag, [&](IEndDragHandler& h) { return h.OnEndDrag(sent); });
}

}  // namespace gf
