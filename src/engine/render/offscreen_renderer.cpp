#include "engine/render/offscreen_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/log/log.h"
#include "engine/render/sdl_render_target.h"

namespace gf {

struct OffscreenRenderer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderTarget> target;
    int width = 0, height = 0;
};

OffscreenRenderer::OffscreenRenderer(int width, int height) : _impl(std::make_unique<Impl>()) {
    _impl->width = width;
    _impl->height = height;
    if (width <= 0 || height <= 0) {
        LogError("Offscreen frame needs a positive size");
        return;
    }
    _impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_impl->surface) _impl->renderer = SDL_CreateSoftwareRenderer(_impl->surface);
    if (!_impl->renderer) {
        LogError(std::string("Offscreen renderer could not be created: ") + SDL_GetError());
        return;
    }
    _impl->target = std::make_unique<SdlRenderTarget>(_impl->renderer);
}

OffscreenRenderer::~OffscreenRenderer() {
    _impl->target.reset();
    if (_impl->renderer) SDL_DestroyRenderer(_impl->renderer);
    if (_impl->surface) SDL_FreeSurface(_impl->surface);
}

bool OffscreenRenderer::IsValid() const {
    return _impl->target != nullptr;
}
int OffscreenRenderer::Width() const {
    return _impl->width;
}
int OffscreenRenderer::Height() const {
    return _impl->height;
}

Color32 OffscreenRenderer::ReadPixel(int x, int y) const {
    SDL_Surface* s = _impl->surface;
    if (_impl->renderer) SDL_RenderFlush(_impl->renderer);  // queued drawing lands on the surface first
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return Color32{0, 0, 0, 0};
    Uint32 pixel =
        *reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4);
    Color32 c;
    SDL_GetRGBA(pixel, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

RenderBackend::TextureId OffscreenRenderer::CreateTexture(int w, int h, const std::uint8_t* rgba) {
    return _impl->target ? _impl->target->CreateTexture(w, h, rgba) : 0;
}
void OffscreenRenderer::UpdateTexture(TextureId t, int x, int y, int w, int h, const std::uint8_t* rgba) {
    if (_impl->target) _impl->target->UpdateTexture(t, x, y, w, h, rgba);
}
void OffscreenRenderer::DestroyTexture(TextureId t) {
    if (_impl->target) _impl->target->DestroyTexture(t);
}
void OffscreenRenderer::BeginFrame(Color32 clear) {
    if (_impl->target) _impl->target->BeginFrame(clear);
}
void OffscreenRenderer::DrawTriangles(TextureId t, const Vertex* v, int vc, const int* idx, int ic) {
    if (_impl->target) _impl->target->DrawTriangles(t, v, vc, idx, ic);
}
void OffscreenRenderer::Present() {
    if (_impl->renderer) SDL_RenderPresent(_impl->renderer);
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& path) {
    if (!_impl->surface) return false;
    if (_impl->renderer) SDL_RenderFlush(_impl->renderer);
    if (IMG_SavePNG(_impl->surface, path.string().c_str()) != 0) {
        LogError("Frame could not be saved to " + path.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace gf
