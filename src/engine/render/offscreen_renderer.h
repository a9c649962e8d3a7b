#pragma once

#include "engine/render/sdl_render_backend.h"

struct SDL_Surface;

namespace gf {

// Draws with SDL's software renderer into a memory surface: no display needed. Tests read pixels
// back; SavePng writes the frame.
class OffscreenRenderer final : public SdlRenderBackend {
public:
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // The pixel at column x, row y counted from the top of the image (as in the PNG).
    Color32 ReadPixel(int x, int y) const;

    // An offscreen frame waits for pictures still decoding, unless told to leave them out as a
    // window does.
    bool WaitsForPictures() const override { return _waitsForPictures; }
    void SetWaitsForPictures(bool wait) { _waitsForPictures = wait; }

    int Width() const override;
    int Height() const override;
    bool SavePng(const std::filesystem::path& path) override;

private:
    SDL_Surface* _surface = nullptr;
    int _width = 0, _height = 0;
    bool _waitsForPictures = true;
};

}  // namespace gf
