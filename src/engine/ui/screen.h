#pragma once

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"

namespace gf {

// The display the canvases fit: size in pixels and the safe area (the part not covered by notches
// or rounded corners), origin bottom-left. The app sets it; headless runs keep the default size.
class Screen final : public EngineSystem {
public:
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size) {
        _size = size;
        _safeArea = {0, 0, size.x, size.y};
        ++_version;
        changed.Raise();
    }
    gf::Rect SafeArea() const { return _safeArea; }
    void SetSafeArea(gf::Rect area) {
        _safeArea = area;
        ++_version;
        changed.Raise();
    }
    // Changes whenever size or safe area change, so canvases know to refit.
    int Version() const { return _version; }
    // Raised after every change of size or safe area (root canvases refit at once).
    Event<> changed;

    static Screen& Of(Engine& engine) { return engine.GetSystem<Screen>(); }

private:
    Vec2 _size{1080, 1920};
    gf::Rect _safeArea{0, 0, 1080, 1920};
    int _version = 0;
};

}  // namespace gf
