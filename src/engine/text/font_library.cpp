/*
 * Opens fonts by name and hands out glyph atlases for them, freeing old atlases once their pages
 * pass a byte budget. A face is read either directly or by the decode worker, whose completion
 * stores it in the same map that direct opening fills. Resources must be set before a font is
 * asked for, as a name looked up earlier is recorded as missing. The mutex covers only creating
 * and freeing faces; the maps have no lock and belong to one thread.
 */
#include "engine/text/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/decode/decode_worker.h"
#include "engine/log/log.h"
#include "engine/text/font_face.h"

namespace gf {

namespace {

std::unique_ptr<FontFace> OpenFile(void* library, std::mutex& faceMutex, const Resources& resources,
                                   const std::string& name) {
    // The path is looked up before locking, so the mutex is held only while FreeType creates the
    // face.
    auto path = resources.Find("Fonts/" + name, {".ttf", ".otf"});
    if (!path) return nullptr;
    std::lock_guard lock(faceMutex);
    return FontFace::Open(library, path->string(), name);
}

}  // namespace

FontLibrary::FontLibrary() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        LogError("FreeType could not be started; text will not be drawn");
        lib = nullptr;
    }
    _library = lib;
}

FontLibrary::~FontLibrary() {
    // The decode worker has stopped by now (engine teardown stops workers before any system goes).
    _atlases.clear();
    // Atlases hold references to faces, and faces belong to the library, so they are freed in this
    // order.
    _faces.clear();
    if (_library) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

FontLibrary& FontLibrary::Of(Engine& engine) {
    auto& lib = engine.GetSystem<FontLibrary>();
    if (!lib._resources) lib._resources = &engine.GetResources();
    lib._engine = &engine;
    return lib;
}

void FontLibrary::Prefetch(const std::string& name) {
    if (!_library || !_resources || !_engine || _faces.contains(name) || _opening.contains(name)) return;
    DecodeWorker* worker = _engine->FindSystem<DecodeWorker>();
    if (!worker) return;
    auto opened = std::make_shared<std::unique_ptr<FontFace>>();
    auto work = [library = _library, faceMutex = _faceMutex, resources = _resources, name, opened] {
        *opened = OpenFile(library, *faceMutex, *resources, name);
    };
    auto done = [this, name, opened, faceMutex = _faceMutex] {
        _opening.erase(name);
        // Open may have filled the entry meanwhile, and that face may be in use, so the late one
        // is dropped. This takes the mutex because freeing a face changes the shared library.
        if (_faces.contains(name)) {
            std::lock_guard lock(*faceMutex);
            opened->reset();
            return;
        }
        if (!*opened) LogError("Font not found: Fonts/" + name);
        // A null face is stored as well, so a missing font is neither searched for nor logged
        // again.
        _faces.emplace(name, std::move(*opened));
    };
    if (DecodeWorker::Id id = worker->Request(std::move(work), std::move(done))) _opening.emplace(name, id);
}

FontFace* FontLibrary::Open(const std::string& name, bool logMissing) {
    auto it = _faces.find(name);
    if (it != _faces.end()) return it->second.get();
    if (auto opening = _opening.find(name); opening != _opening.end()) {
        DecodeWorker* worker = _engine ? _engine->FindSystem<DecodeWorker>() : nullptr;
        // If the wait fails, the request is forgotten and the file is read here instead.
        if (!worker || !worker->Wait(opening->second)) _opening.erase(name);
        it = _faces.find(name);
        if (it != _faces.end()) return it->second.get();  // a missing one was logged when it came back
    }
    std::unique_ptr<FontFace> face;
    if (_library && _resources) face = OpenFile(_library, *_faceMutex, *_resources, name);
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

// The reference holds until a later call evicts this atlas, so it should not be kept across calls.
GlyphAtlas& FontLibrary::Atlas(FontFace& face, int pixelSize) {
    Slot& slot = _atlases[{&face, pixelSize}];
    if (!slot.atlas) slot.atlas = std::make_unique<GlyphAtlas>(face, pixelSize, &_ledger);
    slot.lastUse = ++_uses;
    // Pages grow inside GlyphAtlas::Get, so the budget is held to at the next atlas asked for; the
    // one asked for now is never the one freed.
    if (_ledger.bytes > _budget) EvictLeastRecent(slot.atlas.get());
    return *slot.atlas;
}

void FontLibrary::EvictLeastRecent(const GlyphAtlas* keep) {
    while (_ledger.bytes > _budget) {
        auto oldest = _atlases.end();
        // Atlases without pages are passed over, since freeing them would not lower the byte
        // count.
        for (auto it = _atlases.begin(); it != _atlases.end(); ++it)
            if (it->second.atlas.get() != keep && !it->second.atlas->Pages().empty() &&
                (oldest == _atlases.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == _atlases.end()) return;  // only the atlas in use is left
        // The atlas destructor takes its bytes off the ledger, which is what lets the loop end.
        _atlases.erase(oldest);
    }
}

}  // namespace gf
