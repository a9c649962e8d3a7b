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
    if (const Shadow* shadow = context.GetShadow()) {
        Color sc = shadow->EffectColor();
        float a = context.GroupAlpha() * (shadow->UseGraphicAlpha() ? Alpha() : 1);
        DrawPass(context, shadow->EffectDistance(), &sc, a);
    }
    DrawPass(context, {0, 0}, nullptr, context.GroupAlpha());
}

void Text::DrawPass(DrawContext& context, Vec2 offset, const Color* tint, float alpha) {
    const TextLayout& layout = Layout();
    const auto& chars = layout.Characters();
    const auto& glyphs = layout.Glyphs();
    float ppu = context.PixelsPerUnit();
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
