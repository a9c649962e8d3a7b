/*
 * Passes texture and triangle calls to a target made for the attached SDL renderer, which it owns
 * and presents. Without a renderer, creating a texture gives 0 and drawing does nothing.
 */
#include "engine/render/sdl_render_backend.h"

#include <SDL.h>

#include "engine/render/sdl_render_target.h"

namespace gf {

SdlRenderBackend::SdlRenderBackend() = default;

SdlRenderBackend::~SdlRenderBackend() {
    Release();
}

// Takes ownership: Release destroys the renderer on the next Attach or at destruction.
void SdlRenderBackend::Attach(SDL_Renderer* renderer) {
    Release();
    _renderer = renderer;
    if (renderer) _target = std::make_unique<SdlRenderTarget>(renderer);
}

void SdlRenderBackend::Release() {
    // The target goes first, as it was built on the renderer destroyed next.
    _target.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
}

RenderBackend::TextureId SdlRenderBackend::CreateTexture(int w, int h, const std::uint8_t* rgba) {
    return _target ? _target->CreateTexture(w, h, rgba) : 0;
}
void SdlRenderBackend::UpdateTexture(TextureId t, int x, int y, int w, int h, const std::uint8_t* rgba) {
    if (_target) _target->UpdateTexture(t, x, y, w, h, rgba);
}
void SdlRenderBackend::DestroyTexture(TextureId t) {
    if (_target) _target->DestroyTexture(t);
}
void SdlRenderBackend::BeginFrame(Color32 clear) {
    if (_target) _target->BeginFrame(clear);
}
void SdlRenderBackend::DrawTriangles(TextureId t, const Vertex* v, int vc, const int* idx, int ic) {
    if (_target) _target->DrawTriangles(t, v, vc, idx, ic);
}
void SdlRenderBackend::Present() {
    if (_renderer) SDL_RenderPresent(_renderer);
}

bool SdlRenderBackend::FiltersTurnedQuads() const {
    SDL_RendererInfo info{};
    // With no renderer or unreadable info the answer is true; only a renderer flagged as software
    // gives false.
    return !_renderer || SDL_GetRendererInfo(_renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace gf
