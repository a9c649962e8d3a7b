#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/engine.h"

namespace gf {

class FontFace;
class GlyphAtlas;

// The fonts of a running engine, opened from "Fonts/<name>" (.ttf or .otf) in its resources, and
// the glyph atlases the renderer draws from.
class FontLibrary final : public EngineSystem {
public:
    FontLibrary();
    ~FontLibrary() override;

    static FontLibrary& Of(Engine& engine);

    // The face for `name`, or for its bold sibling ("Roboto-Regular" -> "Roboto-Bold") when bold.
    // Falls back to the regular face, then to "Roboto-Regular"; null when no font can be opened.
    // A missing font is logged once.
    FontFace* Find(const std::string& name, bool bold = false);

    GlyphAtlas& Atlas(FontFace& face, int pixelSize);
    std::size_t AtlasCount() const { return _atlases.size(); }

    // Where font files are looked up; set once by Of() from the engine's resources.
    void SetResources(const Resources* resources) { _resources = resources; }

private:
    FontFace* Open(const std::string& name, bool logMissing);

    void* _library = nullptr;  // FT_Library
    const Resources* _resources = nullptr;
    std::map<std::string, std::unique_ptr<FontFace>> _faces;  // null entries: not found
    std::map<std::pair<FontFace*, int>, std::unique_ptr<GlyphAtlas>> _atlases;
};

}  // namespace gf
