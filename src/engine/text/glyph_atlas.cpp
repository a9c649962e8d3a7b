/*
 * Packs the glyph bitmaps of one face and size into square pages on demand. A lookup tries the
 * entry map first; on a miss it rasterises the glyph, places it on the current shelf of the last
 * page, opens a new shelf or page when there is no room, and keeps the entry. Page bytes and
 * serials are added to the shared ledger as pages appear and taken out when the atlas dies, so the
 * ledger must outlive the atlas.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/tree_revision.h"
#include "engine/text/font_face.h"

namespace gf {

namespace {
std::atomic<std::uint64_t> nextSerial{0};
}  // namespace

// Whole pixels from 4 to 48, then steps of 4 up to 128 and steps of 8 up to the cap of 256: 50
// gives 52, 132 gives 136.
int GlyphAtlas::BucketFor(float px) {
    int p = static_cast<int>(std::lround(std::max(px, 4.0f)));
    if (p <= 48) return p;
    if (p <= 128) return (p + 2) / 4 * 4;
    return std::min(256, (p + 4) / 8 * 8);
}

GlyphAtlas::~GlyphAtlas() {
    if (!_ledger || _pages.empty()) return;
    _ledger->bytes -= PageBytes();
    for (const auto& page : _pages) _ledger->live.erase(page->serial);
    ++_ledger->freedPages;
    MarkAppearanceChanged();  // text drawn from these pages is rasterised again
}

std::size_t GlyphAtlas::PageBytes() const {
    std::size_t bytes = 0;
    for (const auto& page : _pages) bytes += page->rgba.size();
    return bytes;
}

const GlyphAtlas::Entry& GlyphAtlas::Get(std::uint32_t glyphIndex) {
    auto it = _entries.find(glyphIndex);
    if (it != _entries.end()) return it->second;
    GlyphBitmap bm = _face.Rasterize(glyphIndex, _pixelSize);
    Entry e;
    e.width = bm.width;
    e.rows = bm.rows;
    e.left = bm.left;
    e.top = bm.top;
    int w = bm.width + 2 * kMargin, h = bm.rows + 2 * kMargin;
    // Glyphs without ink, or too large for a page with their margins, are cached too, with page
    // -1.
    if (bm.width > 0 && bm.rows > 0 && w <= kLargestPageSize && h <= kLargestPageSize) {
        int pageSize = _pages.empty() ? 0 : _pages.back()->size;
        // On a 256-pixel page, eight boxes 30 wide end at 240; the ninth would reach 270 and opens
        // a new shelf.
        if (_pages.empty() || _shelfX + w > pageSize) {
            _shelfX = 0;
            _shelfY += _shelfHeight;
            _shelfHeight = 0;
        }
        // Only the last page takes glyphs, so room left on earlier pages stays unused.
        if (_pages.empty() || _shelfY + h > pageSize) {
            int size = _pages.empty() ? kFirstPageSize : std::min(kLargestPageSize, pageSize * 2);
            while (size < std::max(w, h)) size *= 2;
            auto page = std::make_unique<Page>();
            page->size = size;
            page->rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
            // White everywhere so filtering at glyph edges never darkens the colour.
            for (std::size_t i = 0; i < page->rgba.size(); i += 4)
                page->rgba[i] = page->rgba[i + 1] = page->rgba[i + 2] = 255;
            page->serial = ++nextSerial;
            if (_ledger) {
                _ledger->bytes += page->rgba.size();
                _ledger->live.insert(page->serial);
            }
            _pages.push_back(std::move(page));
            _shelfX = _shelfY = _shelfHeight = 0;
        }
        Page& page = *_pages.back();
        e.page = static_cast<int>(_pages.size()) - 1;
        e.x = _shelfX + kMargin;
        e.y = _shelfY + kMargin;
        for (int y = 0; y < bm.rows; ++y)
            for (int x = 0; x < bm.width; ++x)
                page.rgba[(static_cast<std::size_t>(e.y + y) * page.size + e.x + x) * 4 + 3] =
                    bm.coverage[static_cast<std::size_t>(y) * bm.width + x];
        ++page.version;
        _shelfX += w;
        _shelfHeight = std::max(_shelfHeight, h);
    }
    return _entries.emplace(glyphIndex, e).first->second;
}

}  // namespace gf
