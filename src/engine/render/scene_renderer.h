#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_backend.h"
#include "engine/render/rounded_rect_mask.h"
#include "engine/text/glyph_atlas.h"

namespace gf {

class Engine;
class Object;
class Graphic;
class Image;
class Text;
class FontLibrary;

// Builds the frame's draw list from the scene trees and sends it to one backend, keeping the
// backend's textures (pictures, glyph pages, rounded-bar masks) for the frames that follow.
class SceneRenderer {
public:
    explicit SceneRenderer(RenderBackend& backend);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears and draws; the caller presents.
    void Draw(Engine& engine, Color clear);
    int GraphicsDrawnLastFrame() const { return _graphicsDrawn; }

private:
    struct Entry {
        int order;
        int sequence;
        float alpha;  // product of the canvas groups above the graphic
        Graphic* graphic;
    };
    // Maps a graphic's local space onto output pixels.
    struct Placement {
        Vec2 origin, axisX, axisY;
        Vec2 At(Vec2 local) const { return origin + axisX * local.x + axisY * local.y; }
        Vec2 At(Vec3 local) const { return At(Vec2{local.x, local.y}); }
        float PixelsPerUnit() const;
    };
    // Placement, rectangle and radius a rounded mask was built for; a fixed array so that
    // comparing it each frame allocates nothing.
    using MaskKey = std::array<float, 11>;
    struct MaskEntry {
        MaskKey key{};      // what the texture was built for
        MaskKey lastKey{};  // what the previous frame asked for
        RenderBackend::TextureId texture = 0;
        int x = 0, y = 0, width = 0, height = 0;
        bool clipped = false;  // the build was cut at the output's edge
        bool used = false;
    };
    // While a bar only moves or scales uniformly (intros, outros, puffs), its mask is redrawn moved
    // and scaled instead of rebuilt every frame; the ratio of the new scale to the built one.
    static bool ScaledCopyOf(const MaskKey& built, const MaskKey& now, float& ratio);

    void Collect(Object& object, int order, float alpha, std::vector<Entry>& out, int& sequence);
    Placement PlacementOf(Object& object) const;
    void DrawImage(Image& image, float groupAlpha);
    void DrawImagePass(Image& image, const Placement& p, Vec2 offset, Color32 color, int variant);
    void DrawText(Text& text, float groupAlpha);
    void DrawTextPass(Text& text, const Placement& p, Vec2 offset, const Color* tint, float alpha);

    // Quad with local corners (x0, y0)-(x1, y1) and texture coordinates (u0, v0) top-left to (u1, v1).
    void Quad(RenderBackend::TextureId texture, const Placement& p, float x0, float y0, float x1, float y1,
              float u0, float v0, float u1, float v1, Color32 color);
    void Push(RenderBackend::TextureId texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color32 color);
    void Flush();

    RenderBackend::TextureId PictureTexture(const std::string& name, int& width, int& height);
    RenderBackend::TextureId PageTexture(const GlyphAtlas::Page& page);

    RenderBackend& _backend;
    Engine* _engine = nullptr;
    Vec2 _scale{1, 1};
    float _outputHeight = 0;
    int _graphicsDrawn = 0;

    RenderBackend::TextureId _batchTexture = 0;
    std::vector<RenderBackend::Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<Entry> _entries;

    const Engine* _pictureEngine = nullptr;  // picture textures belong to this engine's pictures
    struct PictureTex {
        RenderBackend::TextureId texture = 0;
        int width = 0, height = 0;
    };
    std::map<std::string, PictureTex> _pictureTextures;
    struct PageTex {
        RenderBackend::TextureId texture = 0;
        int version = 0;
    };
    std::map<const GlyphAtlas::Page*, PageTex> _pageTextures;
    std::map<std::pair<const void*, int>, MaskEntry> _masks;
};

}  // namespace gf
