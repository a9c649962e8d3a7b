/*
 * Each event goes through a small state check before it becomes an event: the mouse flag and the
 * finger map remember what is held, and a move or release of something not held returns nothing.
 * The same state feeds the choice of pointer ids and lets all held pointers be released at once.
 * Positions are scaled with the stored sizes, so SetSizes has to run before the first event and
 * after each resize.
 */
#include "app/pointer_input.h"

namespace gf::app {

// A zero or negative size is ignored and the previous one kept, so WindowToScreen never divides by
// zero.
void PointerInput::SetSizes(Vec2 windowSize, Vec2 drawableSize) {
    if (windowSize.x > 0 && windowSize.y > 0) _windowSize = windowSize;
    if (drawableSize.x > 0 && drawableSize.y > 0) _drawableSize = drawableSize;
}

// With a 540 x 960 window and a 1080 x 1920 drawable, (100, 200) becomes (200, 1520).
Vec2 PointerInput::WindowToScreen(Vec2 p) const {
    float sx = _drawableSize.x / _windowSize.x;
    float sy = _drawableSize.y / _windowSize.y;
    return {p.x * sx, _drawableSize.y - p.y * sy};
}

Vec2 PointerInput::NormalizedToScreen(Vec2 n) const {
    return {n.x * _drawableSize.x, (1.0f - n.y) * _drawableSize.y};
}

// Takes the lowest id nobody holds: with fingers 0 and 2 down, the next one gets 1. The mouse
// blocks 0 only while its button is down.
int PointerInput::FreeId() const {
    for (int id = 0;; ++id) {
        bool taken = id == 0 && _mouseDown;
        for (auto& [finger, state] : _fingers) taken = taken || state.id == id;
        if (!taken) return id;
    }
}

std::optional<PointerInputEvent> PointerInput::MouseDown(int button, Vec2 windowPoint) {
    if (button != 1 || _mouseDown) return std::nullopt;
    _mouseDown = true;
    _mouseLast = WindowToScreen(windowPoint);
    return PointerInputEvent{PointerEventKind::Down, 0, _mouseLast};
}

std::optional<PointerInputEvent> PointerInput::MouseMove(Vec2 windowPoint) {
    if (!_mouseDown) return std::nullopt;
    _mouseLast = WindowToScreen(windowPoint);
    return PointerInputEvent{PointerEventKind::Drag, 0, _mouseLast};
}

std::optional<PointerInputEvent> PointerInput::MouseUp(int button, Vec2 windowPoint) {
    if (button != 1 || !_mouseDown) return std::nullopt;
    _mouseDown = false;
    _mouseLast = WindowToScreen(windowPoint);
    return PointerInputEvent{PointerEventKind::Up, 0, _mouseLast};
}

std::optional<PointerInputEvent> PointerInput::FingerDown(std::int64_t finger, Vec2 normalized) {
    if (_fingers.count(finger)) return std::nullopt;
    // The id is chosen before the finger enters the map and stays with it until FingerUp.
    Finger state{FreeId(), NormalizedToScreen(normalized)};
    _fingers.emplace(finger, state);
    return PointerInputEvent{PointerEventKind::Down, state.id, state.last};
}

std::optional<PointerInputEvent> PointerInput::FingerMove(std::int64_t finger, Vec2 normalized) {
    auto it = _fingers.find(finger);
    if (it == _fingers.end()) return std::nullopt;
    it->second.last = NormalizedToScreen(normalized);
    return PointerInputEvent{PointerEventKind::Drag, it->second.id, it->second.last};
}

std::optional<PointerInputEvent> PointerInput::FingerUp(std::int64_t finger, Vec2 normalized) {
    auto it = _fingers.find(finger);
    if (it == _fingers.end()) return std::nullopt;
    // The event is built before the erase, which invalidates the iterator.
    PointerInputEvent event{PointerEventKind::Up, it->second.id, NormalizedToScreen(normalized)};
    _fingers.erase(it);
    return event;
}

// Clears the held state too, so a late button or finger release after this returns nothing instead
// of a second Up.
std::vector<PointerInputEvent> PointerInput::ReleaseAll() {
    std::vector<PointerInputEvent> events;
    if (_mouseDown) events.push_back({PointerEventKind::Up, 0, _mouseLast});
    _mouseDown = false;
    for (auto& [finger, state] : _fingers) events.push_back({PointerEventKind::Up, state.id, state.last});
    _fingers.clear();
    return events;
}

}  // namespace gf::app
