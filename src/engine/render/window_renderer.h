#pragma once

#include <string>

#include "engine/render/sdl_render_backend.h"

struct SDL_Window;

namespace gf {

// Draws into an SDL window: accelerated with vsync where the display can draw on a graphics card,
// with SDL's software renderer where GL would draw on the CPU anyway or no accelerated one opens.
// SavePng reads the back buffer, so call it after drawing and before Present. A window made hidden
// is shown by the first Present, with its first frame.
class WindowRenderer final : public SdlRenderBackend {
public:
    explicit WindowRenderer(SDL_Window* window);
    ~WindowRenderer() override;
    WindowRenderer(const WindowRenderer&) = delete;
    WindowRenderer& operator=(const WindowRenderer&) = delete;

    // Which renderer draws and why, for the log.
    const std::string& Description() const { return _description; }

    bool KeepsPresentedFrame() const override { return true; }
    // A picture still decoding shows a frame or two late rather than holding up the window.
    bool WaitsForPictures() const override { return false; }
    void Present() override;
    int Width() const override;
    int Height() const override;
    bool SavePng(const std::filesystem::path& path) override;

private:
    SDL_Window* _window = nullptr;
    bool _presented = false;
    std::string _description;
};

}  // namespace gf
