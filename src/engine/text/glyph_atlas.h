#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace gf {

class FontFace;

// What the atlases of one font library keep in common: the bytes their pages hold, and the serial
// numbers of the pages alive, by which the renderer knows which of its page textures still belong
// to a page.
struct GlyphPageLedger {
    std::size_t bytes = 0;
    std::uint64_t freedPages = 0;  // grows each time pages go
    std::unordered_set<std::uint64_t> live;
};

// Glyphs of one font at one pixel size, packed into RGBA pages (white, coverage in alpha).
// Each glyph keeps a transparent margin so that quads may reach a little past its ink.
class GlyphAtlas {
public:
    // Pages start small (most atlases hold a few letters) and double up to the largest size.
    static constexpr int kFirstPageSize = 256;
    static constexpr int kLargestPageSize = 1024;
    static constexpr int kMargin = 2;

    struct Page {
        int size = 0;                    // square, in pixels
        std::vector<std::uint8_t> rgba;  // size x size x 4
        int version = 0;                 // grows when glyphs are added
        std::uint64_t serial = 0;        // unique in the program, never reused
    };
    struct Entry {
        int page = -1;
        int x = 0, y = 0;  // top-left of the glyph's bitmap (margin excluded) in the page
        int width = 0, rows = 0;
        int left = 0, top = 0;  // bitmap placement relative to the pen, pixels, y up
    };

    // Pages are counted in `ledger` when one is given.
    GlyphAtlas(FontFace& face, int pixelSize, GlyphPageLedger* ledger = nullptr)
        : _face(face), _pixelSize(pixelSize), _ledger(ledger) {}
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    int PixelSize() const { return _pixelSize; }
    // Rasterises on first use. An entry without a page has no ink.
    const Entry& Get(std::uint32_t glyphIndex);
    const std::vector<std::unique_ptr<Page>>& Pages() const { return _pages; }
    std::size_t PageBytes() const;
    FontFace& Face() const { return _face; }

    // The pixel size a glyph drawn `screenPixels` tall is rasterised at: sizes are bucketed so
    // that animated sizes reuse a few atlases.
    static int BucketFor(float screenPixels);

private:
    FontFace& _face;
    int _pixelSize;
    GlyphPageLedger* _ledger;
    std::vector<std::unique_ptr<Page>> _pages;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    std::unordered_map<std::uint32_t, Entry> _entries;
};

}  // namespace gf
