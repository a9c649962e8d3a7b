#pragma once

#include <memory>

#include "engine/render/render_backend.h"

namespace gf {

// Draws with SDL's software renderer into a memory surface: no display needed. Tests read pixels
// back; SavePng writes the frame.
class OffscreenRenderer final : public RenderBackend {
public:
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool IsValid() const;
    // The pixel at column x, row y counted from the top of the image (as in the PNG).
    Color32 ReadPixel(int x, int y) const;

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
