#pragma once

#include <memory>

#include "engine/render/render_backend.h"

struct SDL_Window;

namespace gf {

// Draws into an SDL window: accelerated with vsync where available, software otherwise.
// SavePng reads the back buffer, so call it after drawing and before Present.
class WindowRenderer final : public RenderBackend {
public:
    explicit WindowRenderer(SDL_Window* window);
    ~WindowRenderer() override;
    WindowRenderer(const WindowRenderer&) = delete;
    WindowRenderer& operator=(const WindowRenderer&) = delete;

    bool IsValid() const;
    bool IsAccelerated() const;

    int Width() const override;
    int Height() const override;
    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override;
    void UpdateTexture(TextureId texture, int x, int y, int width, int height,
                       const std::uint8_t* rgba) override;
    void DestroyTexture(TextureId texture) override;
    void BeginFrame(Color32 clear) override;
    void DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void Present() override;
    bool SavePng(const std::filesystem::path& path) override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace gf
