#pragma once

#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "support/engine_fixture.h"

namespace gf::test {

inline ::testing::AssertionResult Near(Vec2 a, Vec2 b, float eps = 1e-3f) {
    if (std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}
inline ::testing::AssertionResult Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
    if (std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// A 1080 x 1920 screen (canvas units == pixels) and helpers to build boxes on it.
class UiTest : public EngineTest {
protected:
    Object* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        Object* o = Create(name.c_str());
        o->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
        return o;
    }

    // A box of `size` whose centre is `center` in its parent's rect, measured from the parent's
    // lower-left corner; with an Image so that it takes pointers.
    Object* MakeBox(Object* parent, const std::string& name, Vec2 center, Vec2 size, bool image = true) {
        Object* o = parent->CreateChild(name);
        auto& r = o->Rect();
        r.SetAnchors({0, 0}, {0, 0});
        r.SetPivot({0.5f, 0.5f});
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(center);
        if (image) o->AddComponent<Image>();
        return o;
    }

    EventSystem& Events() { return EventSystem::Of(*engine); }

    // Queues the events and runs one frame, which handles them.
    void Down(Vec2 p, int id = 0) {
        Events().QueuePointer(PointerEventKind::Down, id, p);
        Step();
    }
    void Drag(Vec2 p, int id = 0) {
        Events().QueuePointer(PointerEventKind::Drag, id, p);
        Step();
    }
    void Up(Vec2 p, int id = 0) {
        Events().QueuePointer(PointerEventKind::Up, id, p);
        Step();
    }
};

}  // namespace gf::test
