/*
 * Converts between canvas reference units and screen pixels with one scale, worked out from the
 * active scene on every call.
 */
#include "app/canvas_coordinates.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"

namespace gf::app {

float RootCanvasScale(Engine& engine) {
    Vec2 screen = Screen::Of(engine).Size();
    for (auto& child : engine.ActiveScene().Root().Children()) {
        if (!child->ActiveSelf()) continue;
        // The first active direct child of the root that has a Canvas decides the scale; deeper
        // canvases are not searched.
        if (auto* canvas = child->GetComponent<Canvas>())
            return Canvas::ScaleFor(screen, canvas->ReferenceResolution(), canvas->MatchWidthOrHeight());
    }
    return Canvas::ScaleFor(screen, {1080, 1920}, 0.5f);
}

Vec2 ReferenceToScreen(Engine& engine, Vec2 reference) {
    return reference * RootCanvasScale(engine);
}

Vec2 ScreenToReference(Engine& engine, Vec2 screen) {
    float scale = RootCanvasScale(engine);
    // A zero scale cannot be divided by, so the point comes back unconverted.
    return scale > 0 ? screen / scale : screen;
}

}  // namespace gf::app
