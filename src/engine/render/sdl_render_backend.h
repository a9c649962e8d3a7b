#pragma once

#include <memory>

#include "engine/render/render_backend.h"

struct SDL_Renderer;

namespace gf {

class SdlRenderTarget;

// What the window and offscreen backends share: an SDL renderer they own, with textures and
// triangles drawn through one SdlRenderTarget. Subclasses make the renderer and say how big it is.
class SdlRenderBackend : public RenderBackend {
public:
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    bool IsValid() const { return _target != nullptr; }

    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override;
    void UpdateTexture(TextureId texture, int x, int y, int width, int height,
                       const std::uint8_t* rgba) override;
    void DestroyTexture(TextureId texture) override;
    void BeginFrame(Color32 clear) override;
    void DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void Present() override;
    // SDL's software renderer samples turned triangles without filtering.
    bool FiltersTurnedQuads() const override;

protected:
    SdlRenderBackend();
    // Takes ownership of `renderer` (null leaves the backend invalid).
    void Attach(SDL_Renderer* renderer);
    // Destroys the textures and the renderer; a subclass whose renderer draws into something it
    // owns calls this before freeing that.
    void Release();
    SDL_Renderer* Renderer() const { return _renderer; }
    SdlRenderTarget* Target() const { return _target.get(); }

private:
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderTarget> _target;
};

}  // namespace gf
