#include "engine/ui/event_system.h"

namespace gf {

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

bool EventSystem::IsPointerDown(int pointerId) const { return _pointers.count(pointerId) != 0; }

Object* EventSystem::PressedObject(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : it->second.data.pointerPress.Get();
}

void EventSystem::OnFrame(FramePhase phase, Engine& engine) {
    _engine = &engine;
    if (phase == FramePhase::Input) ProcessQueue();
}

void EventSystem::ProcessQueue() { _queue.clear(); }

Object* EventSystem::Raycast(Vec2) { return nullptr; }
std::vector<Object*> EventSystem::RaycastAll(Vec2) { return {}; }
void EventSystem::HandleDown(int, Vec2) {}
void EventSystem::HandleDrag(int, Vec2) {}
void EventSystem::HandleUp(int, Vec2) {}

}  // namespace gf
