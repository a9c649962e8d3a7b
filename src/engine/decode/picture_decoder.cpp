#include "engine/decode/picture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace gf {

// SDL_image sets up its PNG support on first use; doing it here, on the main thread before any
// worker decodes, keeps two first uses from racing.
PngDecoder::PngDecoder() { IMG_Init(IMG_INIT_PNG); }

DecodedPicture PngDecoder::Decode(const std::filesystem::path& file, std::string& error) {
    DecodedPicture out;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
        error = IMG_GetError();
        if (rgba) SDL_FreeSurface(rgba);
        return out;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(
            out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4,
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(out.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace gf
