#pragma once

#include <filesystem>
#include <functional>
#include <map>

#include "engine/render/render_backend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace gf {

// The drawing shared by the SDL backends: textures by id and triangles through SDL_RenderGeometry.
class SdlRenderTarget {
public:
    explicit SdlRenderTarget(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~SdlRenderTarget();
    SdlRenderTarget(const SdlRenderTarget&) = delete;
    SdlRenderTarget& operator=(const SdlRenderTarget&) = delete;

    SDL_Renderer* Renderer() const { return _renderer; }
    RenderBackend::TextureId CreateTexture(int width, int height, const std::uint8_t* rgba);
    void UpdateTexture(RenderBackend::TextureId id, int x, int y, int width, int height,
                       const std::uint8_t* rgba);
    void DestroyTexture(RenderBackend::TextureId id);
    void BeginFrame(Color32 clear);
    void DrawTriangles(RenderBackend::TextureId id, const RenderBackend::Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount);
    // Reads the renderer's current target and writes it as a PNG.
    bool SavePng(const std::filesystem::path& path, int width, int height);

private:
    bool CopyQuad(SDL_Texture* tex, int texW, int texH, const RenderBackend::Vertex* vertices,
                  int vertexCount, const int* quad, const std::function<void()>& flush);

    SDL_Renderer* _renderer;
    std::map<RenderBackend::TextureId, SDL_Texture*> _textures;
    RenderBackend::TextureId _next = 0;
    int _software = -1;  // unknown until the first draw
};

}  // namespace gf
