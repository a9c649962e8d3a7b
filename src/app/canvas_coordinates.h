#pragma once

#include "engine/core/math.h"

namespace gf {
class Engine;
}

namespace gf::app {

// Replays and recordings speak in reference units of the 1080 x 1920 canvas (origin bottom-left);
// the event system takes screen pixels. The root canvas scale converts between them.
float RootCanvasScale(Engine& engine);
Vec2 ReferenceToScreen(Engine& engine, Vec2 reference);
Vec2 ScreenToReference(Engine& engine, Vec2 screen);

}  // namespace gf::app
