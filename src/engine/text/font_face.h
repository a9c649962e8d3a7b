#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace gf {

// Glyph metrics in font units (the design grid of units_per_EM); they scale linearly with size.
struct GlyphMetrics {
    std::uint32_t glyphIndex = 0;
    float advance = 0;
    float bearingX = 0;  // left edge of the outline from the pen
    float bearingY = 0;  // top edge of the outline above the baseline
    float width = 0;
    float height = 0;
};

// A coverage bitmap of one glyph at a pixel size; `left`/`top` place its top-left pixel relative to
// the pen on the baseline (y up).
struct GlyphBitmap {
    int width = 0, rows = 0;
    int left = 0, top = 0;
    std::vector<std::uint8_t> coverage;  // rows x width, top row first
};

// One font file opened with FreeType.
class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Null when the file cannot be opened as a font. `library` is an FT_Library.
    static std::unique_ptr<FontFace> Open(void* library, const std::string& path, std::string name);

    const std::string& Name() const { return _name; }
    float UnitsPerEm() const { return _unitsPerEm; }
    float Ascender() const { return _ascender; }    // font units, positive
    float Descender() const { return _descender; }  // font units, negative
    float LineHeight() const { return _lineHeight; }

    const GlyphMetrics& Metrics(char32_t character);
    GlyphBitmap Rasterize(std::uint32_t glyphIndex, int pixelSize);

private:
    FontFace() = default;
    void* _face = nullptr;  // FT_Face
    std::string _name;
    float _unitsPerEm = 1000, _ascender = 0, _descender = 0, _lineHeight = 0;
    int _currentPixelSize = 0;
    std::unordered_map<char32_t, GlyphMetrics> _metrics;
};

}  // namespace gf
