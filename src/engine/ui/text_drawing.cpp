// Text::Draw: the glyph quads of a laid-out text.
#include "engine/core/object.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"
#include "engine/ui/draw_context.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"

namespace gf {

void Text::Draw(DrawContext& context) {
    if (_text.empty() || !context.DrawsPixels()) return;
    // While the text's size on the output changes (a punch, a scale-in, a size tween) its glyphs
    // stay rasterised at the size they had and their quads scale; once it holds still for a frame
    // (or strays too far) they are rasterised at the size it has. Every pixel size would otherwise
    // fill an atlas of its own.
    float ppu = context.PixelsPerUnit();
    float shown = ppu * _fontSize;
    if (shown != _lastShownSize || _rasterSize <= 0) {
        float k = _rasterSize > 0 ? shown / _rasterSize : 0;
        if (_lastShownSize < 0 || k < 0.8f || k > 1.25f) _rasterSize = shown;
    } else {
        _rasterSize = shown;
    }
    _lastShownSize = shown;
    float rasterScale = shown > 0 ? _rasterSize / shown : 1;
    if (const Shadow* shadow = context.GetShadow()) {
        Color sc = shadow->EffectColor();
        float a = context.GroupAlpha() * (shadow->UseGraphicAlpha() ? Alpha() : 1);
        DrawPass(context, shadow->EffectDistance(), &sc, a, ppu * rasterScale);
    }
    DrawPass(context, {0, 0}, nullptr, context.GroupAlpha(), ppu * rasterScale);
}

void Text::DrawPass(DrawContext& context, Vec2 offset, const Color* tint, float alpha, float ppu) {
    const TextLayout& layout = Layout();
    const auto& chars = layout.Characters();
    const auto& glyphs = layout.Glyphs();
    FontLibrary& fonts = FontLibrary::Of(context.GetEngine());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const CharacterInfo& info = chars[i];
        const LaidOutGlyph& g = glyphs[i];
        if (!info.isVisible || !g.face) continue;
        float px = info.pointSize * ppu;
        if (px < 0.5f) continue;
        Color32 c = DrawColor(static_cast<int>(i));
        if (tint) {
            Color t = *tint;
            t.a *= c.a / 255.0f;
            c = ToColor32(t);
        }
        c.a = ToByte(c.a / 255.0f * alpha);
        if (c.a == 0) continue;
        GlyphAtlas& atlas = fonts.Atlas(*g.face, GlyphAtlas::BucketFor(px));
        const GlyphAtlas::Entry& e = atlas.Get(g.metrics.glyphIndex);
        if (e.page < 0) continue;
        const GlyphAtlas::Page& atlasPage = *atlas.Pages()[e.page];
        DrawContext::TextureId tex = context.GlyphPage(atlasPage);
        const float page = static_cast<float>(atlasPage.size);
        // The quad is the glyph's outline box; map the same box in the atlas' pixel grid.
        float k = atlas.PixelSize() / g.face->UnitsPerEm();
        const GlyphMetrics& m = g.metrics;
        float bx0 = m.bearingX * k, bx1 = (m.bearingX + m.width) * k;
        float by1 = m.bearingY * k, by0 = (m.bearingY - m.height) * k;
        float u0 = (e.x + bx0 - e.left) / page, u1 = (e.x + bx1 - e.left) / page;
        float v0 = (e.y + e.top - by1) / page, v1 = (e.y + e.top - by0) / page;
        const Vec2 corners[4] = {info.bottomLeft.xy() + offset, info.topLeft.xy() + offset,
                                 info.topRight.xy() + offset, info.bottomRight.xy() + offset};
        const Vec2 uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
        context.Quad(tex, corners, uv, c);
    }
}

}  // namespace gf
