#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/decode/picture_cache.h"
#include "engine/render/render_system.h"
#include "engine/systems/engine_systems.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// A 30 x 30 picture: red with a blue 10 x 10 middle, written as a PNG among an engine's assets.
class SpriteRenderTest : public ::testing::Test {
protected:
    SpriteRenderTest() {
        std::filesystem::create_directories(assets.Path() / "Sprites");
        OffscreenRenderer picture(30, 30);
        picture.BeginFrame(kRed);
        RenderBackend::Vertex v[4] = {
            {{10, 20}, kBlue, {}}, {{10, 10}, kBlue, {}}, {{20, 10}, kBlue, {}}, {{20, 20}, kBlue, {}}};
        int idx[6] = {0, 1, 2, 0, 2, 3};
        picture.DrawTriangles(0, v, 4, idx, 6);
        picture.Present();
        EXPECT_TRUE(picture.SavePng(assets.Path() / "Sprites" / "framed.png"));

        Engine::Options options;
        options.assetsDirectory = assets.Path();
        options.persistentStore = false;
        engine = std::make_unique<Engine>(options, CreateEngineSystems);
        Screen::Of(*engine).SetSize({200, 200});
        RenderSystem::Of(*engine).SetClearColor(Color::Black());
        canvas = engine->ActiveScene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>()->SetReferenceResolution({200, 200});
        canvas->GetComponent<Canvas>()->Fit({200, 200});
    }

    // The picture in a rectangle centred at (100, 100).
    Image* Sprite(Vec2 size) {
        Object* o = engine->ActiveScene().CreateObject("Sprite", canvas);
        o->Rect().SetAnchors({0, 0}, {0, 0});
        o->Rect().SetSizeDelta(size);
        o->Rect().SetAnchoredPosition({100, 100});
        auto* image = o->AddComponent<Image>();
        image->SetSprite("Sprites/framed");
        return image;
    }
    void Render() {
        frame = std::make_unique<OffscreenRenderer>(200, 200);
        RenderSystem::Of(*engine).DrawTo(*engine, *frame);
    }
    Color32 At(int x, int y) const { return frame->ReadPixel(x, 199 - y); }

    test::TempDir assets;
    std::unique_ptr<Engine> engine;
    Object* canvas = nullptr;
    std::unique_ptr<OffscreenRenderer> frame;
};

TEST_F(SpriteRenderTest, SimpleSpriteStretchesOverTheRectangle) {
    Sprite({90, 60});  // x 55..145, y 70..130: the blue third is x 85..115, y 90..110
    Render();
    EXPECT_EQ(At(100, 100), kBlue);
    EXPECT_EQ(At(60, 75), kRed);
    EXPECT_EQ(At(80, 100), kRed);
    EXPECT_EQ(At(100, 86), kRed);
    EXPECT_EQ(At(52, 100), kBlack);
}

TEST_F(SpriteRenderTest, SlicedSpriteKeepsItsBorders) {
    Image* image = Sprite({120, 80});  // x 40..160, y 60..140
    image->SetType(Image::Type::Sliced);
    image->SetSliceBorder({10, 10, 10, 10});
    Render();
    // The middle of the picture is blue; it stretches over all but the 10-unit borders.
    EXPECT_EQ(At(100, 100), kBlue);
    EXPECT_EQ(At(52, 72), kBlue);
    EXPECT_EQ(At(147, 127), kBlue);
    EXPECT_EQ(At(45, 100), kRed);
    EXPECT_EQ(At(155, 100), kRed);
    EXPECT_EQ(At(100, 65), kRed);
    EXPECT_EQ(At(100, 135), kRed);

    image->SetPixelsPerUnit(2);  // borders of 5 units
    Render();
    EXPECT_EQ(At(47, 100), kBlue);
    EXPECT_EQ(At(43, 100), kRed);
}

TEST_F(SpriteRenderTest, PreserveAspectFitsThePictureInside) {
    Image* image = Sprite({120, 60});  // a 60 x 60 square in the middle: x 70..130
    image->SetPreserveAspect(true);
    Render();
    EXPECT_EQ(At(72, 100), kRed);
    EXPECT_EQ(At(128, 100), kRed);
    EXPECT_EQ(At(66, 100), kBlack);
    EXPECT_EQ(At(134, 100), kBlack);
    EXPECT_EQ(At(100, 100), kBlue);
}

// Decoded pixels go once the texture holds them, and the texture of a picture that is no longer
// drawn (a past collection's background) goes after a while; drawn again, it is decoded again.
TEST_F(SpriteRenderTest, APictureLeavesMemoryWhenUnusedAndComesBackWhenDrawnAgain) {
    auto owned = std::make_unique<OffscreenRenderer>(200, 200);
    OffscreenRenderer& out = *owned;
    RenderSystem::Of(*engine).SetBackend(std::move(owned));
    Image* image = Sprite({60, 60});
    image->SetSprite("Sprites/framed");
    engine->Frame(1.0 / 60);
    EXPECT_EQ(out.ReadPixel(100, 100), kBlue);
    EXPECT_FALSE(PictureCache::Of(*engine).Holds("Sprites/framed"));
    image->GetObject().SetActive(false);
    for (int i = 0; i < 700; ++i) engine->Frame(1.0 / 60);
    EXPECT_EQ(out.ReadPixel(100, 100), kBlack);
    image->GetObject().SetActive(true);
    engine->Frame(1.0 / 60);
    EXPECT_EQ(out.ReadPixel(100, 100), kBlue);
    EXPECT_EQ(out.ReadPixel(75, 100), kRed);
}

// An evicted picture (a past collection's background) keeps its texture while something still
// draws it, such as a cross-fade, and loses it with the first frame that does not.
TEST_F(SpriteRenderTest, AnEvictedPictureGoesWithTheFirstFrameThatDoesNotDrawIt) {
    auto owned = std::make_unique<OffscreenRenderer>(200, 200);
    OffscreenRenderer& out = *owned;
    RenderSystem::Of(*engine).SetBackend(std::move(owned));
    Image* image = Sprite({60, 60});
    PictureCache& pictures = PictureCache::Of(*engine);
    engine->Frame(1.0 / 60);
    EXPECT_EQ(pictures.StateOf("Sprites/framed"), PictureCache::State::InTexture);
    pictures.Evict("Sprites/framed");
    engine->Frame(1.0 / 60);
    EXPECT_EQ(out.ReadPixel(100, 100), kBlue) << "still drawn: the texture stays";
    EXPECT_EQ(pictures.Evicted().size(), 1u);
    image->GetObject().SetActive(false);
    engine->Frame(1.0 / 60);
    EXPECT_TRUE(pictures.Evicted().empty());
    EXPECT_EQ(pictures.StateOf("Sprites/framed"), PictureCache::State::Unknown);
    image->GetObject().SetActive(true);
    engine->Frame(1.0 / 60);
    EXPECT_EQ(out.ReadPixel(100, 100), kBlue);
    EXPECT_EQ(pictures.StateOf("Sprites/framed"), PictureCache::State::InTexture);
}

}  // namespace
}  // namespace gf
