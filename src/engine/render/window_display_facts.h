#pragma once

#include "engine/render/window_renderer_choice.h"

struct SDL_Window;

namespace gf {

// Reads what the renderer choice needs from the environment and, on X11, from the window's X
// server (a few extension queries, no GL).
WindowDisplayFacts ReadWindowDisplayFacts(SDL_Window* window);

}  // namespace gf
