#include "engine/render/window_renderer.h"

#include <SDL.h>

#include "engine/log/log.h"
#include "engine/render/sdl_render_target.h"

namespace gf {

WindowRenderer::WindowRenderer(SDL_Window* window) {
    if (!window) {
        LogError("Window renderer needs a window");
        return;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer) {
        _accelerated = true;
    } else {
        LogInfo(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        LogError(std::string("Window renderer could not be created: ") + SDL_GetError());
        return;
    }
    Attach(renderer);
}

WindowRenderer::~WindowRenderer() = default;

bool WindowRenderer::IsAccelerated() const {
    return _accelerated;
}

int WindowRenderer::Width() const {
    int w = 0, h = 0;
    if (Renderer()) SDL_GetRendererOutputSize(Renderer(), &w, &h);
    return w;
}
int WindowRenderer::Height() const {
    int w = 0, h = 0;
    if (Renderer()) SDL_GetRendererOutputSize(Renderer(), &w, &h);
    return h;
}

bool WindowRenderer::SavePng(const std::filesystem::path& path) {
    return Target() && Target()->SavePng(path, Width(), Height());
}

}  // namespace gf
