/*
 * Loads pictures by name on first request and keeps their RGBA pixels in a map. Get adds an empty
 * entry before it tries to load, and a failure leaves that entry behind, so later calls return
 * null without another search or log line.
 */
#include "engine/render/picture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/log/log.h"
#include "engine/resources/resources.h"

namespace gf {

PictureCache& PictureCache::Of(Engine& engine) {
    auto& cache = engine.GetSystem<PictureCache>();
    cache._resources = &engine.GetResources();
    return cache;
}

const PictureCache::Picture* PictureCache::Get(const std::string& name) {
    auto it = _pictures.find(name);
    if (it != _pictures.end()) return it->second.width > 0 ? &it->second : nullptr;
    // Map entries keep their address when others are added, so the returned pointer holds until
    // this name is released or the cache is destroyed.
    Picture& pic = _pictures[name];
    auto path = _resources ? _resources->FindPicture(name) : std::nullopt;
    if (!path) {
        LogError("Picture not found: " + name);
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(path->string().c_str());
    // RGBA32 means the bytes R, G, B, A in memory order on any machine.
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
        LogError("Picture could not be loaded: " + name + " (" + IMG_GetError() + ")");
        if (rgba) SDL_FreeSurface(rgba);
        return nullptr;
    }
    pic.width = rgba->w;
    pic.height = rgba->h;
    pic.rgba.resize(static_cast<std::size_t>(pic.width) * pic.height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because SDL may pad its rows, while `rgba` has no gaps.
    for (int y = 0; y < pic.height; ++y)
        std::memcpy(
            pic.rgba.data() + static_cast<std::size_t>(y) * pic.width * 4,
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(pic.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return &pic;
}

void PictureCache::Release(const std::string& name) {
    auto it = _pictures.find(name);
    if (it != _pictures.end() && it->second.width > 0) _pictures.erase(it);
}

}  // namespace gf
