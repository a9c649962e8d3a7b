/*
 * Draws frames in memory: the constructor creates an SDL surface and a software renderer on it,
 * then hands the renderer to the base class through Attach. ReadPixel and SavePng flush the
 * renderer before reading the surface, since SDL may still hold queued drawing. When creation
 * fails, the reason is logged and no renderer is attached.
 */
#include "engine/render/offscreen_renderer.h"

#include <SDL.h>

#include "engine/decode/png_file.h"
#include "engine/log/log.h"

namespace gf {

OffscreenRenderer::OffscreenRenderer(int width, int height) : _width(width), _height(height) {
    if (width <= 0 || height <= 0) {
        LogError("Offscreen frame needs a positive size");
        return;
    }
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // A failed surface skips this step, so both failures share the message below. If only the
    // renderer fails, the surface stays and the destructor frees it.
    SDL_Renderer* renderer = _surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
    if (!renderer) {
        LogError(std::string("Offscreen renderer could not be created: ") + SDL_GetError());
        return;
    }
    Attach(renderer);
}

OffscreenRenderer::~OffscreenRenderer() {
    Release();  // the renderer draws into the surface: it goes first
    if (_surface) SDL_FreeSurface(_surface);
}

int OffscreenRenderer::Width() const {
    return _width;
}
int OffscreenRenderer::Height() const {
    return _height;
}

Color32 OffscreenRenderer::ReadPixel(int x, int y) const {
    if (Renderer()) SDL_RenderFlush(Renderer());  // queued drawing lands on the surface first
    SDL_Surface* s = _surface;
    // Positions outside the frame, or a frame without a surface, give transparent black.
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return Color32{0, 0, 0, 0};
    Uint32 pixel =
        *reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4);
    Color32 c;
    SDL_GetRGBA(pixel, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& path) {
    if (!_surface) return false;
    if (Renderer()) SDL_RenderFlush(Renderer());
    // ARGB8888: B, G, R, A in memory on a little-endian machine.
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "the offscreen surface is written as BGRA bytes");
    std::string error;
    SDL_LockSurface(_surface);
    const bool saved =
        WritePng(path, _surface->w, _surface->h, _surface->pixels, _surface->pitch, true, error);
    SDL_UnlockSurface(_surface);
    if (!saved) LogError("Frame could not be saved to " + path.string() + ": " + error);
    return saved;
}

}  // namespace gf
