#include "engine/render/window_renderer.h"

#include <SDL.h>

#include "engine/log/log.h"
#include "engine/render/sdl_render_target.h"

namespace gf {

struct WindowRenderer::Impl {
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderTarget> target;
    bool accelerated = false;
};

WindowRenderer::WindowRenderer(SDL_Window* window) : _impl(std::make_unique<Impl>()) {
    if (!window) {
        LogError("Window renderer needs a window");
        return;
    }
    _impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (_impl->renderer) {
        _impl->accelerated = true;
    } else {
        LogInfo(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
        _impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_impl->renderer) {
        LogError(std::string("Window renderer could not be created: ") + SDL_GetError());
        return;
    }
    _impl->target = std::make_unique<SdlRenderTarget>(_impl->renderer);
}

WindowRenderer::~WindowRenderer() {
    _impl->target.reset();
    if (_impl->renderer) SDL_DestroyRenderer(_impl->renderer);
}

bool WindowRenderer::IsValid() const {
    return _impl->target != nullptr;
}
bool WindowRenderer::IsAccelerated() const {
    return _impl->accelerated;
}

int WindowRenderer::Width() const {
    int w = 0, h = 0;
    if (_impl->renderer) SDL_GetRendererOutputSize(_impl->renderer, &w, &h);
    return w;
}
int WindowRenderer::Height() const {
    int w = 0, h = 0;
    if (_impl->renderer) SDL_GetRendererOutputSize(_impl->renderer, &w, &h);
    return h;
}

RenderBackend::TextureId WindowRenderer::CreateTexture(int w, int h, const std::uint8_t* rgba) {
    return _impl->target ? _impl->target->CreateTexture(w, h, rgba) : 0;
}
void WindowRenderer::UpdateTexture(TextureId t, int x, int y, int w, int h, const std::uint8_t* rgba) {
    if (_impl->target) _impl->target->UpdateTexture(t, x, y, w, h, rgba);
}
void WindowRenderer::DestroyTexture(TextureId t) {
    if (_impl->target) _impl->target->DestroyTexture(t);
}
void WindowRenderer::BeginFrame(Color32 clear) {
    if (_impl->target) _impl->target->BeginFrame(clear);
}
void WindowRenderer::DrawTriangles(TextureId t, const Vertex* v, int vc, const int* idx, int ic) {
    if (_impl->target) _impl->target->DrawTriangles(t, v, vc, idx, ic);
}
void WindowRenderer::Present() {
    if (_impl->renderer) SDL_RenderPresent(_impl->renderer);
}
bool WindowRenderer::SavePng(const std::filesystem::path& path) {
    return _impl->target && _impl->target->SavePng(path, Width(), Height());
}

}  // namespace gf
