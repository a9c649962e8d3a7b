#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/tree_revision.h"
#include "engine/text/glyph_atlas.h"

namespace gf {

class FontFace;

// The fonts of a running engine, opened from "Fonts/<name>" (.ttf or .otf) in its resources, and
// the glyph atlases the renderer draws from.
//
// Atlases are kept within a byte budget: when their pages pass it, the atlas used least recently
// (a size some text animated through, a dialog closed long ago) is freed, and its glyphs are
// rasterised again if that size comes back.
class FontLibrary final : public EngineSystem {
public:
    static constexpr std::size_t kDefaultAtlasBudget = 8u << 20;

    FontLibrary();
    ~FontLibrary() override;

    static FontLibrary& Of(Engine& engine);

    // The face for `name`, or for its bold sibling ("Roboto-Regular" -> "Roboto-Bold") when bold.
    // Falls back to the regular face, then to "Roboto-Regular"; null when no font can be opened.
    // A missing font is logged once. A face still opening on the decode worker is waited for.
    FontFace* Find(const std::string& name, bool bold = false);
    // Opens "Fonts/<name>" on the decode worker, so that the first text that needs it does not read
    // the file on the main thread.
    void Prefetch(const std::string& name);

    GlyphAtlas& Atlas(FontFace& face, int pixelSize);
    std::size_t AtlasCount() const { return _atlases.size(); }
    std::size_t AtlasBudget() const { return _budget; }
    void SetAtlasBudget(std::size_t bytes) {
        _budget = bytes;
        MarkAppearanceChanged();  // atlases may go at the next text drawn
    }
    // Bytes held by the pages of all atlases.
    std::size_t AtlasBytes() const { return _ledger.bytes; }
    // Grows each time atlas pages are freed; a renderer then drops the textures of dead pages.
    std::uint64_t FreedPageCount() const { return _ledger.freedPages; }
    bool PageAlive(std::uint64_t serial) const { return _ledger.live.contains(serial); }

    // Where font files are looked up; set once by Of() from the engine's resources.
    void SetResources(const Resources* resources) { _resources = resources; }

private:
    FontFace* Open(const std::string& name, bool logMissing);
    void EvictLeastRecent(const GlyphAtlas* keep);

    void* _library = nullptr;  // FT_Library
    // FreeType lets faces of one library live on different threads as long as creating and freeing
    // them is serialised.
    std::shared_ptr<std::mutex> _faceMutex = std::make_shared<std::mutex>();
    const Resources* _resources = nullptr;
    Engine* _engine = nullptr;
    std::map<std::string, std::unique_ptr<FontFace>> _faces;  // null entries: not found
    std::map<std::string, std::uint64_t> _opening;             // decode requests by font name
    struct Slot {
        std::unique_ptr<GlyphAtlas> atlas;
        std::uint64_t lastUse = 0;
    };
    std::map<std::pair<FontFace*, int>, Slot> _atlases;
    GlyphPageLedger _ledger;
    std::size_t _budget = kDefaultAtlasBudget;
    std::uint64_t _uses = 0;
};

}  // namespace gf
