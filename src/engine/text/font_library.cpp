#include "engine/text/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/log/log.h"
#include "engine/text/font_face.h"
#include "engine/text/glyph_atlas.h"

namespace gf {

FontLibrary::FontLibrary() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        LogError("FreeType could not be started; text will not be drawn");
        lib = nullptr;
    }
    _library = lib;
}

FontLibrary::~FontLibrary() {
    _atlases.clear();
    _faces.clear();
    if (_library) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

FontLibrary& FontLibrary::Of(Engine& engine) {
    auto& lib = engine.GetSystem<FontLibrary>();
    if (!lib._resources) lib._resources = &engine.GetResources();
    return lib;
}

FontFace* FontLibrary::Open(const std::string& name, bool logMissing) {
    auto it = _faces.find(name);
    if (it != _faces.end()) return it->second.get();
    std::unique_ptr<FontFace> face;
    if (_library && _resources) {
        if (auto path = _resources->Find("Fonts/" + name, {".ttf", ".otf"}))
            face = FontFace::Open(_library, path->string(), name);
    }
    if (!face && logMissing) LogError("Font not found: Fonts/" + name);
    FontFace* raw = face.get();
    _faces.emplace(name, std::move(face));
    return raw;
}

FontFace* FontLibrary::Find(const std::string& name, bool bold) {
    if (bold) {
        std::string family = name;
        if (auto dash = family.rfind('-'); dash != std::string::npos) family = family.substr(0, dash);
        std::string boldName = family + "-Bold";
        if (boldName == name) bold = false;
        if (FontFace* f = Open(boldName, false)) return f;
    }
    if (FontFace* f = Open(name, true)) return f;
    return Open("Roboto-Regular", false);
}

GlyphAtlas& FontLibrary::Atlas(FontFace& face, int pixelSize) {
    auto& slot = _atlases[{&face, pixelSize}];
    if (!slot) slot = std::make_unique<GlyphAtlas>(face, pixelSize);
    return *slot;
}

}  // namespace gf
