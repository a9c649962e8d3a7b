#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/core/math.h"

namespace gf {

// Where a frame is drawn. Positions are output pixels with the origin at the top-left (the render
// system flips the engine's y-up screen space); colours modulate the texture (or draw plain when
// there is no texture). Textures are RGBA, 8 bits per channel, non-premultiplied.
class RenderBackend {
public:
    using TextureId = std::uint32_t;  // 0 = no texture
    struct Vertex {
        Vec2 position;
        Color32 color;
        Vec2 uv;
    };

    virtual ~RenderBackend() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // False for a backend that shows nothing: the renderer then decodes no picture and rasterises
    // nothing, and passes no pixels to CreateTexture.
    virtual bool DrawsPixels() const { return true; }
    // True where the last presented frame stays on show without being drawn again (a window): the
    // render system then skips frames that would come out the same.
    virtual bool KeepsPresentedFrame() const { return false; }
    // True where every frame must show its pictures (a screenshot, a test's frame); false where a
    // frame rather goes out without a picture that is still decoding (a window).
    virtual bool WaitsForPictures() const { return true; }
    // False where turned textured triangles are sampled without filtering.
    virtual bool FiltersTurnedQuads() const { return true; }

    virtual TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) = 0;
    virtual void UpdateTexture(TextureId texture, int x, int y, int width, int height,
                               const std::uint8_t* rgba) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;

    virtual void BeginFrame(Color32 clear) = 0;
    // Triangles given by index triples into `vertices`.
    virtual void DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) = 0;
    // Finishes drawing; shows the frame where there is a display.
    virtual void Present() = 0;

    // Writes the frame drawn last (before Present on a window) as a PNG; false when it cannot.
    virtual bool SavePng(const std::filesystem::path& /*path*/) { return false; }
};

}  // namespace gf
