#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/shadow.h"
#include "render_fixture.h"

namespace gf {
namespace {

using test::RenderTest;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color32 kRed32{255, 0, 0, 255};
constexpr Color32 kBlue32{0, 0, 255, 255};
constexpr Color32 kBlack32{0, 0, 0, 255};

TEST_F(RenderTest, ImageCoversItsRectangle) {
    Box(canvas, {100, 60}, {60, 40}, kRed);  // x 70..130, y 40..80
    Object* parent = Place(canvas, {50, 150}, {10, 10});
    parent->Rect().SetLocalScale(2);
    Box(parent, {5, 5}, {10, 10}, kBlue);  // the parent's centre, scaled: x 40..60, y 140..160
    Render();
    for (auto [x, y] : {std::pair{70, 40}, {129, 79}, {100, 60}, {70, 79}})
        EXPECT_EQ(At(x, y), kRed32) << x << "," << y;
    for (auto [x, y] : {std::pair{68, 60}, {131, 60}, {100, 38}, {100, 81}})
        EXPECT_EQ(At(x, y), kBlack32) << x << "," << y;
    EXPECT_EQ(At(41, 141), kBlue32);
    EXPECT_EQ(At(58, 158), kBlue32);
    EXPECT_EQ(At(38, 150), kBlack32);
    EXPECT_EQ(At(62, 150), kBlack32);
}

// A pill (radius = its height) at several lengths and angles: filled along its axis, empty at the
// corners of its rectangle, and soft at the edge.
TEST_F(RenderTest, RoundedBarIsFilledAlongItsAxisAndRoundAtTheEnds) {
    struct Case {
        float length, angle;
        Vec3 scale;
    };
    const Case cases[] = {{120, 30, {1, 1, 1}},
                          {40, 0, {1, 1, 1}},
                          {160, -45, {1, 1, 1}},
                          {90, 100, {1, 1, 1}},
                          {70, 20, {2, 0.8f, 1}}};
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " at " << c.angle << " scaled " << c.scale.x);
        Object* bar = Place(canvas, {100, 100}, {c.length, 30});
        bar->Rect().SetLocalEulerAngles({0, 0, c.angle});
        bar->Rect().SetLocalScale(c.scale);
        auto* image = bar->AddComponent<Image>();
        image->SetColor({0, 1, 0, 1});
        image->GetMaterial().SetShader("UI/RoundedRect");
        image->GetMaterial().SetVector("_WidthHeightRadius", {c.length, 30, 30, 0});
        Render();
        auto world = [&](float x, float y) { return bar->Rect().TransformPoint({x, y, 0}).xy(); };
        float half = c.length / 2;
        EXPECT_EQ(At(world(0, 0)).g, 255);
        EXPECT_EQ(At(world(half - 8, 0)).g, 255);
        EXPECT_EQ(At(world(-half + 8, 0)).g, 255);
        EXPECT_EQ(At(world(0, 12)).g, 255);
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) EXPECT_EQ(At(world(sx * (half - 1.5f), sy * 13.5f)).g, 0);
        EXPECT_EQ(At(world(0, 19)).g, 0);
        // The edge is anti-aliased: across the round end some pixels are partly covered.
        int partial = 0;
        for (float r = 10; r < 20; r += 0.25f) {
            auto g = At(world(half - 15 + r * 0.7071f, r * 0.7071f)).g;
            partial += g > 10 && g < 245;
        }
        EXPECT_GT(partial, 0);
        bar->DestroyNow();
    }
}

TEST_F(RenderTest, RoundedBarWithoutRadiusIsARectangle) {
    auto* image = Box(canvas, {100, 100}, {100, 40}, kRed);
    image->GetMaterial().SetShader("UI/RoundedRect");
    Render();
    EXPECT_EQ(At(51, 81), kRed32);
    EXPECT_EQ(At(148, 118), kRed32);
    EXPECT_EQ(At(48, 100), kBlack32);
}

TEST_F(RenderTest, HigherSortingOrderDrawsOnTopAndLaterSiblingsOverEarlierOnes) {
    Object* front = MakeCanvas("Front", 5);
    Box(front, {100, 100}, {50, 50}, kRed);
    Object* back = MakeCanvas("Back", 1);
    Box(back, {100, 100}, {50, 50}, kBlue);
    Box(back, {140, 100}, {50, 50}, {0, 1, 0, 1});  // over the blue one where they overlap
    Render();
    EXPECT_EQ(At(100, 100), kRed32);
    EXPECT_EQ(At(120, 100), kRed32);
    EXPECT_EQ(At(130, 100), (Color32{0, 255, 0, 255}));
    front->GetComponent<Canvas>()->SetSortingOrder(0);
    Render();
    EXPECT_EQ(At(100, 100), kBlue32);

    // A nested canvas that overrides sorting leaves its parent's order.
    Object* nested = MakeCanvas("Nested", 10);
    nested->SetParent(back, false);
    nested->GetComponent<Canvas>()->SetOverrideSorting(true);
    Box(nested, {100, 100}, {10, 10}, Color::White());
    Render();
    EXPECT_EQ(At(100, 100), (Color32{255, 255, 255, 255}));
}

TEST_F(RenderTest, GroupAlphaMultipliesDownTheTree) {
    Object* outer = Place(canvas, {100, 100}, {200, 200});
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Box(outer, {50, 100}, {20, 20}, Color::White());
    Object* inner = Place(outer, {150, 100}, {40, 40});
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Box(inner, {20, 20}, {20, 20}, Color::White());
    Box(inner, {20, 35}, {10, 6}, {1, 1, 1, 0.5f});
    Render();
    EXPECT_NEAR(At(50, 100).r, 128, 1);
    EXPECT_NEAR(At(150, 100).r, 64, 1);
    EXPECT_NEAR(At(150, 115).r, 32, 1);
}

TEST_F(RenderTest, InactiveObjectsDisabledGraphicsAndDisabledCanvasesAreSkipped) {
    Box(canvas, {30, 30}, {20, 20}, kRed)->GetObject().SetActive(false);
    Box(canvas, {80, 30}, {20, 20}, kRed)->SetEnabled(false);
    Object* hidden = MakeCanvas("Hidden", 3);
    Box(hidden, {130, 30}, {20, 20}, kRed);
    hidden->GetComponent<Canvas>()->SetEnabled(false);
    Box(canvas, {180, 30}, {20, 20}, kRed);
    Render();
    EXPECT_EQ(At(30, 30), kBlack32);
    EXPECT_EQ(At(80, 30), kBlack32);
    EXPECT_EQ(At(130, 30), kBlack32);
    EXPECT_EQ(At(180, 30), kRed32);
}

TEST_F(RenderTest, ShadowDrawsAnOffsetCopyBehind) {
    auto* image = Box(canvas, {100, 100}, {40, 40}, kRed);  // x 80..120, y 80..120
    auto* shadow = image->GetObject().AddComponent<Shadow>();
    shadow->SetEffectColor({0, 0, 1, 1});
    shadow->SetEffectDistance({10, -10});
    Render();
    EXPECT_EQ(At(115, 85), kRed32);
    EXPECT_EQ(At(125, 75), kBlue32);
    EXPECT_EQ(At(95, 75), kBlue32);
    EXPECT_EQ(At(75, 85), kBlack32);
}

TEST_F(RenderTest, MissingPictureIsLoggedOnceAndDrawsTheColour) {
    LogCapture log;
    auto* image = Box(canvas, {100, 100}, {40, 40}, kRed);
    image->SetSprite("Sprites/does_not_exist");
    Render();
    Render();
    EXPECT_EQ(At(100, 100), kRed32);
    int errors = 0;
    for (auto& e : log.Errors()) errors += e.find("Sprites/does_not_exist") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(RenderTest, SystemDrawsEveryFrameThroughItsBackendAndFreesUnusedMasks) {
    Step();  // no backend: nothing happens
    auto backend = std::make_unique<NullRenderer>(kSize, kSize);
    NullRenderer* null = backend.get();
    RenderSystem::Of(*engine).SetBackend(std::move(backend));
    auto* bar = Box(canvas, {100, 100}, {80, 20}, kRed);
    bar->GetMaterial().SetShader("UI/RoundedRect");
    Step(3);
    EXPECT_EQ(null->FramesPresented(), 3);
    EXPECT_GT(null->DrawCallsLastFrame(), 0);
    int textures = null->LiveTextures();
    Step(3);
    EXPECT_EQ(null->LiveTextures(), textures);  // an unchanged bar keeps its mask
    bar->GetObject().SetActive(false);
    Step();
    EXPECT_EQ(null->LiveTextures(), textures - 1);
}

}  // namespace
}  // namespace gf

namespace gf::test {
namespace {

int MaxDifference(OffscreenRenderer& a, OffscreenRenderer& b, int size) {
    int worst = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color32 p = a.ReadPixel(x, y), q = b.ReadPixel(x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return worst;
}

// While a bar only scales (intros, puffs) its mask is redrawn scaled instead of rebuilt each frame;
// once it holds still it is rebuilt, and then matches a fresh drawing exactly.
TEST_F(RenderTest, AScalingBarReusesItsMaskAndIsSharpOnceItHoldsStill) {
    auto owned = std::make_unique<OffscreenRenderer>(kSize, kSize);
    OffscreenRenderer& out = *owned;
    RenderSystem::Of(*engine).SetBackend(std::move(owned));
    Object* bar = Place(canvas, {100, 100}, {120, 40}, "Bar");
    auto* image = bar->AddComponent<Image>();
    image->GetMaterial().SetShader("UI/RoundedRect");
    image->GetMaterial().SetVector("_WidthHeightRadius", {120, 40, 20, 0});
    Step();

    bar->Rect().SetLocalScale(1.1f);  // mid-animation: the mask of scale 1 drawn 10 % larger
    Step();
    auto pixel = [&](int x, int y) { return out.ReadPixel(x, kSize - 1 - y); };
    EXPECT_EQ(pixel(100, 100).r, 255);
    EXPECT_EQ(pixel(100 + 63, 100).r, 255) << "the end of the longer bar is drawn";
    EXPECT_EQ(pixel(100 + 63, 100 + 20).r, 0) << "its corner stays round";
    OffscreenRenderer fresh(kSize, kSize);
    RenderSystem::Of(*engine).DrawTo(*engine, fresh);
    int moving = MaxDifference(out, fresh, kSize);
    EXPECT_GT(moving, 0) << "drawn from the mask built at scale 1, not rebuilt";
    EXPECT_LE(moving, 96) << "only the soft edge differs while it moves";

    Step();  // held still: rebuilt at its own scale
    OffscreenRenderer again(kSize, kSize);
    RenderSystem::Of(*engine).DrawTo(*engine, again);
    EXPECT_EQ(MaxDifference(out, again, kSize), 0);
}

}  // namespace
}  // namespace gf::test
