#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/text/glyph_atlas.h"

namespace gf {

class Engine;
class Shadow;

// What a graphic draws into: quads given in the graphic's own local space, and the textures the
// renderer keeps for them (pictures, glyph pages, rounded corners). The renderer places the context
// on each graphic in turn; a graphic only emits.
class DrawContext {
public:
    using TextureId = std::uint32_t;  // 0 = untextured: the colour alone
    struct Picture {
        TextureId texture = 0;
        int width = 0, height = 0;
        bool pending = false;  // still decoding: nothing to draw yet
    };
    // One rounded rectangle rasterised at the size it lands on the output, drawn as nine slices:
    // a transparent fringe of `fringe` texels on every side, corners of `radiusX` x `radiusY`
    // texels, and flat texels between them that the edges and the middle stretch.
    struct Corners {
        TextureId texture = 0;
        int width = 0, height = 0;
        float radiusX = 0, radiusY = 0;
        int fringe = 0;
        int sliceX = 0, sliceY = 0;  // texels of a corner slice; the flat texels lie past them
    };

    virtual ~DrawContext() = default;

    Engine& GetEngine() const { return *_engine; }
    // False for a backend that shows nothing: then no picture is decoded and no glyph rasterised,
    // and texture ids are placeholders.
    virtual bool DrawsPixels() const = 0;

    // The graphic's local space on the output (pixels, y down): out = origin + axisX x + axisY y.
    Vec2 Out(Vec2 local) const { return _origin + _axisX * local.x + _axisY * local.y; }
    Vec2 AxisX() const { return _axisX; }
    Vec2 AxisY() const { return _axisY; }
    // How many output pixels one local unit spans (the root of the area scale).
    float PixelsPerUnit() const;
    // The product of the canvas groups above the graphic.
    float GroupAlpha() const { return _groupAlpha; }
    // The enabled shadow on the graphic's object, or null.
    const Shadow* GetShadow() const { return _shadow; }

    virtual Picture GetPicture(const std::string& name) = 0;
    virtual TextureId GlyphPage(const GlyphAtlas::Page& page) = 0;
    // Corners for a radius in output pixels along the local x and y axes; with a `blur` (output
    // pixels) above 0, the soft shadow of such a rectangle, fading over `blur` on either side of the
    // outline. A shadow's corners may be those of the same shadow at another size: their radii give
    // the texels per pixel.
    virtual const Corners& RoundedCorners(float radiusX, float radiusY, float blur = 0) = 0;

    // A quad with local corners bottom-left, top-left, top-right, bottom-right and their texture
    // coordinates (v runs downwards in the texture).
    void Quad(TextureId texture, const Vec2 (&local)[4], const Vec2 (&uv)[4], Color32 color);
    // An upright local rectangle (x0, y0)-(x1, y1) showing texture (u0, v0) top-left to (u1, v1).
    void Rectangle(TextureId texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                   float v1, Color32 color);
    // A rectangle with round corners of `radius` local units and anti-aliased edges, exact at any
    // angle and scale.
    void RoundedRectangle(gf::Rect rect, float radius, Color32 color);
    // The soft drop shadow of that rectangle: full `blur` local units inside its outline, fading
    // smoothly to nothing `blur` units outside it. Drawn from one texture per radius and blur, so it
    // costs a sharp rectangle's nine quads.
    void SoftRoundedRectangle(gf::Rect rect, float radius, float blur, Color32 color);

protected:
    void DrawRounded(gf::Rect rect, float radius, float blur, Color32 color);
    // False where turned quads are sampled without filtering (SDL's software triangles): a turned
    // rounded rectangle is then drawn by TurnedRoundedRectangle, from a mask built at its place.
    virtual bool FiltersTurnedQuads() const { return true; }
    virtual void TurnedRoundedRectangle(gf::Rect /*rect*/, float /*radius*/, Color32 /*color*/) {}
    // A rounded rectangle in the frame out = origin + axisX x + axisY y, with corner radii and blur
    // in that frame's units.
    void NineSlice(Vec2 origin, Vec2 axisX, Vec2 axisY, gf::Rect rect, float radiusX, float radiusY,
                   float blur, Color32 color);
    // Batches one quad in output pixels.
    virtual void Push(TextureId texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color32 color) = 0;

    Engine* _engine = nullptr;
    Vec2 _origin, _axisX{1, 0}, _axisY{0, -1};
    float _groupAlpha = 1;
    const Shadow* _shadow = nullptr;
};

}  // namespace gf
