#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "support/engine_fixture.h"

namespace gf::test {

// A 200 x 200 screen whose canvases are not scaled, so world units are output pixels.
class RenderTest : public EngineTest {
protected:
    static constexpr int kSize = 200;

    RenderTest() {
        Screen::Of(*engine).SetSize({kSize, kSize});
        RenderSystem::Of(*engine).SetClearColor(Color::Black());
        canvas = MakeCanvas("Canvas", 0);
    }

    Object* MakeCanvas(const char* name, int order) {
        Object* o = Create(name);
        auto* c = o->AddComponent<Canvas>();
        c->SetReferenceResolution({kSize, kSize});
        c->Fit({kSize, kSize});
        c->SetSortingOrder(order);
        return o;
    }

    // An object whose pivot (its centre) sits at `center` of its parent's lower-left corner.
    Object* Place(Object* parent, Vec2 center, Vec2 size, const char* name = "Box") {
        Object* o = Create(name, parent);
        o->Rect().SetAnchors({0, 0}, {0, 0});
        o->Rect().SetSizeDelta(size);
        o->Rect().SetAnchoredPosition(center);
        return o;
    }
    Image* Box(Object* parent, Vec2 center, Vec2 size, Color color) {
        auto* image = Place(parent, center, size)->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    void Render() {
        frame = std::make_unique<OffscreenRenderer>(kSize, kSize);
        ASSERT_TRUE(frame->IsValid());
        RenderSystem::Of(*engine).DrawTo(*engine, *frame);
    }
    // The pixel whose centre is (x + 0.5, y + 0.5) in world units (y up).
    Color32 At(int x, int y) const { return frame->ReadPixel(x, kSize - 1 - y); }
    Color32 At(Vec2 p) const {
        return At(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
    }

    Object* canvas = nullptr;
    std::unique_ptr<OffscreenRenderer> frame;
};

}  // namespace gf::test
