#pragma once

#include "engine/render/sdl_render_backend.h"

struct SDL_Window;

namespace gf {

// Draws into an SDL window: accelerated with vsync where available, software otherwise.
// SavePng reads the back buffer, so call it after drawing and before Present.
class WindowRenderer final : public SdlRenderBackend {
public:
    explicit WindowRenderer(SDL_Window* window);
    ~WindowRenderer() override;
    WindowRenderer(const WindowRenderer&) = delete;
    WindowRenderer& operator=(const WindowRenderer&) = delete;

    bool IsAccelerated() const;

    bool KeepsPresentedFrame() const override { return true; }
    // A picture still decoding shows a frame or two late rather than holding up the window.
    bool WaitsForPictures() const override { return false; }
    int Width() const override;
    int Height() const override;
    bool SavePng(const std::filesystem::path& path) override;

private:
    bool _accelerated = false;
};

}  // namespace gf
