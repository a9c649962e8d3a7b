/*
 * Wraps one FreeType face: opens a scalable font file, reads glyph metrics in font units and
 * renders glyph bitmaps at a pixel size. Metrics are cached per character, while bitmaps are
 * rendered anew on each call and left to the caller to keep. Both load into the face's single
 * glyph slot, so calls on one face must not overlap between threads.
 */
#include "engine/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace gf {

FontFace::~FontFace() {
    if (_face) FT_Done_Face(static_cast<FT_Face>(_face));
}

std::unique_ptr<FontFace> FontFace::Open(void* library, const std::string& path, std::string name) {
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library), path.c_str(), 0, &face) != 0 || !face) return nullptr;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    std::unique_ptr<FontFace> font(new FontFace());
    font->_face = face;
    font->_name = std::move(name);
    // Layout divides by this value, so a font that reports none gets 1000 rather than zero.
    font->_unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    font->_ascender = face->ascender;
    font->_descender = face->descender;
    // The descender is negative, so subtracting it adds: 800 and -200 give a line height of 1000.
    font->_lineHeight = face->height > 0 ? face->height : face->ascender - face->descender;
    return font;
}

const GlyphMetrics& FontFace::Metrics(char32_t character) {
    auto it = _metrics.find(character);
    if (it != _metrics.end()) return it->second;
    auto face = static_cast<FT_Face>(_face);
    GlyphMetrics m;
    m.glyphIndex = FT_Get_Char_Index(face, character);
    if (FT_Load_Glyph(face, m.glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
        const auto& gm = face->glyph->metrics;
        m.advance = static_cast<float>(gm.horiAdvance);
        m.bearingX = static_cast<float>(gm.horiBearingX);
        m.bearingY = static_cast<float>(gm.horiBearingY);
        m.width = static_cast<float>(gm.width);
        m.height = static_cast<float>(gm.height);
    }
    // A glyph that failed to load is cached too, with zero metrics, so it is not tried again.
    // References returned earlier survive later insertions into the map.
    return _metrics.emplace(character, m).first->second;
}

GlyphBitmap FontFace::Rasterize(std::uint32_t glyphIndex, int pixelSize) {
    auto face = static_cast<FT_Face>(_face);
    GlyphBitmap out;
    if (_currentPixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return out;
        _currentPixelSize = pixelSize;
    }
    // Unhinted, so the bitmap is the outline scaled exactly like the layout's metrics.
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_HINTING) != 0) return out;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return out;
    const FT_Bitmap& bm = face->glyph->bitmap;
    out.width = static_cast<int>(bm.width);
    out.rows = static_cast<int>(bm.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.rows);
    for (int y = 0; y < out.rows; ++y)
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t v = bm.buffer[y * bm.pitch + x];
            // One-bit rows hold eight pixels a byte, leftmost in the high bit: x = 10 is byte 1,
            // mask 0x20.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                v = (bm.buffer[y * bm.pitch + x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
            out.coverage[static_cast<std::size_t>(y) * out.width + x] = v;
        }
    return out;
}

}  // namespace gf
