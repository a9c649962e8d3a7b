#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_context.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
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

// A kind of graphic the engine does not know (a progress fill) draws by emitting its own quads, in
// hierarchy order with the others and faded by its groups.
class FillBar final : public Graphic {
public:
    float fill = 0.5f;
    void Draw(DrawContext& context) override {
        gf::Rect r = GetObject().Rect().GetRect();
        Color c = GetColor();
        c.a *= context.GroupAlpha();
        context.Rectangle(0, r.x, r.y, r.x + r.width * fill, r.y + r.height, 0, 0, 1, 1, ToColor32(c));
    }
};

TEST_F(RenderTest, ANewKindOfGraphicDrawsItsOwnQuadsInOrder) {
    Object* group = Place(canvas, {100, 100}, {200, 200});
    Object* barObject = Place(group, {100, 100}, {100, 20});  // x 50..150
    auto* bar = barObject->AddComponent<FillBar>();
    bar->SetColor(kRed);
    bar->fill = 0.25f;                        // x 50..75
    Box(group, {140, 100}, {20, 20}, kBlue);  // a later sibling covers the bar's end
    Render();
    EXPECT_EQ(At(60, 100), kRed32);
    EXPECT_EQ(At(80, 100), kBlack32);
    EXPECT_EQ(At(140, 100), kBlue32);
    bar->fill = 1;
    group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Render();
    EXPECT_NEAR(At(120, 100).r, 128, 1);
    // Half blue over half red: the later sibling is drawn over the bar.
    EXPECT_NEAR(At(140, 100).b, 128, 1);
    EXPECT_NEAR(At(140, 100).r, 64, 1);
}

// A window-like backend: what it presented stays on show, so unchanged frames need not be sent.
class KeptFrameBackend final : public RenderBackend {
public:
    int presented = 0;
    int Width() const override { return 200; }  // the fixture's screen
    int Height() const override { return 200; }
    bool KeepsPresentedFrame() const override { return true; }
    TextureId CreateTexture(int, int, const std::uint8_t*) override { return ++_next; }
    void UpdateTexture(TextureId, int, int, int, int, const std::uint8_t*) override {}
    void DestroyTexture(TextureId) override {}
    void BeginFrame(Color32) override {}
    void DrawTriangles(TextureId, const Vertex*, int, const int*, int) override {}
    void Present() override { ++presented; }

private:
    TextureId _next = 0;
};

// Frames that would come out the same are skipped, and any change is shown in the frame it happens
// in: a colour, a move, a bar's growth, an uncovered window.
TEST_F(RenderTest, AWindowSkipsUnchangedFramesAndShowsAChangeInItsOwnFrame) {
    auto owned = std::make_unique<KeptFrameBackend>();
    KeptFrameBackend& window = *owned;
    RenderSystem::Of(*engine).SetBackend(std::move(owned));
    Image* box = Box(canvas, {100, 100}, {40, 40}, kRed);
    Image* bar = Box(canvas, {100, 40}, {80, 20}, kBlue);
    bar->GetMaterial().SetShader("UI/RoundedRect");
    Step();
    EXPECT_EQ(window.presented, 1);
    Step(5);
    EXPECT_EQ(window.presented, 1) << "an idle scene is not drawn again";
    EXPECT_EQ(RenderSystem::Of(*engine).FramesSkipped(), 5);

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a colour", [&] { box->SetColor(kBlue); }},
        {"a move",
         [&] {
             box->GetObject().Rect().SetAnchoredPosition({90, 100});
         }},
        {"a bar grows",
         [&] {
             bar->GetObject().Rect().SetSizeDelta({100, 24});
         }},
        {"a group fades", [&] { canvas->AddComponent<CanvasGroup>()->SetAlpha(0.5f); }},
        {"the window is uncovered", [&] { RenderSystem::Of(*engine).Invalidate(); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        int before = window.presented;
        change();
        Step();
        EXPECT_EQ(window.presented, before + 1);
        Step(2);
        EXPECT_EQ(window.presented, before + 1);
    }
}

// A frame whose inputs have not changed since one that came out as the frame before it is not
// built again; every kind of change to what is drawn must still show in the very next frame, pixel
// for pixel as a fresh draw of the scene (a text whose size on the output changes, in the frame
// after, once its glyphs are rasterised at the size it holds). Debug builds build the unchanged
// frames all the same and stop at one that differs.
TEST_F(RenderTest, EveryChangeToWhatIsDrawnShowsInTheNextFrameOfASettledScene) {
    auto backend = std::make_unique<OffscreenRenderer>(kSize, kSize);
    OffscreenRenderer* kept = backend.get();
    RenderSystem::Of(*engine).SetBackend(std::move(backend));
    Image* box = Box(canvas, {60, 60}, {40, 40}, kRed);
    Image* bar = Box(canvas, {120, 150}, {80, 24}, kBlue);
    bar->GetMaterial().SetShader("UI/RoundedRect");
    bar->GetMaterial().SetVector("_WidthHeightRadius", {80, 24, 12, 0});
    auto* shadow = bar->GetObject().AddComponent<Shadow>();
    Object* group = Place(canvas, {150, 60}, {40, 40});
    auto* alpha = group->AddComponent<CanvasGroup>();
    Box(group, {20, 20}, {40, 40}, Color::White());
    Object* label = Place(canvas, {100, 100}, {180, 40}, "Label");
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(30);
    text->SetText("Wig");

    const struct {
        const char* what;
        std::function<void()> change;
        int frames = 1;
    } changes[] = {
        {"nothing", [] {}},
        {"a colour", [&] { box->SetColor(kBlue); }},
        {"a material's vector", [&] { bar->GetMaterial().SetVector("_WidthHeightRadius", {80, 24, 4, 0}); }},
        {"a material's shader", [&] { bar->GetMaterial().SetShader("UI/Default"); }},
        {"a shadow's colour", [&] { shadow->SetEffectColor({0, 1, 0, 1}); }},
        {"a shadow's distance", [&] { shadow->SetEffectDistance({6, -6}); }},
        {"a group's alpha", [&] { alpha->SetAlpha(0.4f); }},
        {"a text", [&] { text->SetText("Wag"); }},
        {"a text's size", [&] { text->SetFontSize(24); }, 2},
        {"a character's colour", [&] { text->SetCharacterColor(1, {255, 0, 0, 255}); }},
        {"a text's colour", [&] { text->SetColor(kBlue); }},
        {"a scale", [&] { label->Rect().SetLocalScale(1.2f); }, 2},
        {"the clear colour", [&] { RenderSystem::Of(*engine).SetClearColor(kBlue); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        Step(3);  // settled: the frame is no longer built
        c.change();
        Step(c.frames);
        Render();
        int differing = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) differing += kept->ReadPixel(x, y) != frame->ReadPixel(x, y);
        EXPECT_EQ(differing, 0);
    }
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

// The system keeps its sorted list of graphics from frame to frame; every kind of change to the
// trees must show in the very next frame, and group alphas must follow without any tree change.
TEST_F(RenderTest, AKeptDrawListFollowsEveryChangeOfTheTreesInTheNextFrame) {
    auto backend = std::make_unique<OffscreenRenderer>(kSize, kSize);
    OffscreenRenderer* out = backend.get();
    RenderSystem::Of(*engine).SetBackend(std::move(backend));
    auto at = [&](Vec2 p) { return out->ReadPixel(static_cast<int>(p.x), kSize - 1 - static_cast<int>(p.y)); };
    constexpr Color32 kGreen32{0, 255, 0, 255}, kWhite32{255, 255, 255, 255};
    const Vec2 middle{100, 100}, corner{50, 50}, spot{150, 150}, faded{30, 170};

    Image* red = Box(canvas, middle, {20, 20}, kRed);
    Object* top = MakeCanvas("Top", 1);
    Image* blue = Box(top, middle, {20, 20}, kBlue);
    Image* green = Box(canvas, corner, {20, 20}, {0, 1, 0, 1});
    Box(canvas, corner, {20, 20}, Color::White());
    Object* group = Place(canvas, faded, {20, 20});
    auto* alpha = group->AddComponent<CanvasGroup>();
    Box(group, {10, 10}, {20, 20}, Color::White());

    const struct {
        const char* change;
        std::function<void()> apply;
        Vec2 where;
        Color32 expected;
    } cases[] = {
        {"as built", [] {}, middle, kBlue32},
        {"sorting order lowered", [&] { top->GetComponent<Canvas>()->SetSortingOrder(-1); }, middle, kRed32},
        {"sorting order raised", [&] { top->GetComponent<Canvas>()->SetSortingOrder(1); }, middle, kBlue32},
        {"object switched off", [&] { blue->GetObject().SetActive(false); }, middle, kRed32},
        {"object switched on", [&] { blue->GetObject().SetActive(true); }, middle, kBlue32},
        {"graphic disabled", [&] { blue->SetEnabled(false); }, middle, kRed32},
        {"graphic enabled", [&] { blue->SetEnabled(true); }, middle, kBlue32},
        {"canvas disabled", [&] { top->GetComponent<Canvas>()->SetEnabled(false); }, middle, kRed32},
        {"canvas enabled", [&] { top->GetComponent<Canvas>()->SetEnabled(true); }, middle, kBlue32},
        {"later sibling on top", [] {}, corner, kWhite32},
        {"sibling moved last", [&] { green->GetObject().SetAsLastSibling(); }, corner, kGreen32},
        {"sibling moved first", [&] { green->GetObject().SetAsFirstSibling(); }, corner, kWhite32},
        {"moved to another parent", [&] { blue->GetObject().SetParent(canvas); }, middle, kBlue32},
        {"moved under a later sibling", [&] { red->GetObject().SetAsLastSibling(); }, middle, kRed32},
        {"object created", [&] { Box(canvas, spot, {20, 20}, kBlue); }, spot, kBlue32},
        {"group faded out", [&] { alpha->SetAlpha(0); }, faded, kBlack32},
        {"group faded half in", [&] { alpha->SetAlpha(0.5f); }, faded, Color32{128, 128, 128, 255}},
        {"group faded in", [&] { alpha->SetAlpha(1); }, faded, kWhite32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        Step();
        Color32 shown = at(c.where);
        EXPECT_NEAR(shown.r, c.expected.r, 1);
        EXPECT_NEAR(shown.g, c.expected.g, 1);
        EXPECT_NEAR(shown.b, c.expected.b, 1);
    }
    // A destroyed object still shows in the frame that destroys it, and is gone from the next.
    for (const auto& child : canvas->Children())
        if (child->Rect().AnchoredPosition() == spot) child->Destroy();
    Step(2);
    EXPECT_EQ(at(spot), kBlack32);
}

TEST_F(RenderTest, SystemDrawsEveryFrameThroughItsBackendAndFreesUnusedCorners) {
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
    EXPECT_EQ(null->LiveTextures(), textures);  // an unchanged bar keeps its corners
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

Image* RoundedBar(Object* object, Vec2 size, float radius) {
    auto* image = object->AddComponent<Image>();
    image->GetMaterial().SetShader("UI/RoundedRect");
    image->GetMaterial().SetVector("_WidthHeightRadius", {size.x, size.y, radius, 0});
    return image;
}

// A bar turned by quarter turns or mirrored is drawn upright on the output; it must land exactly
// where the same bar laid out that way lands (SDL's software copy once lost the quarter turn).
TEST_F(RenderTest, TurnedAndMirroredBarsMatchTheSameBarLaidOutUpright) {
    struct Case {
        float angle;
        Vec3 scale;
        bool across;  // the upright twin is laid out with width and height swapped
    };
    const Case cases[] = {{90, {1, 1, 1}, true},
                          {-90, {1, 1, 1}, true},
                          {180, {1, 1, 1}, false},
                          {0, {-1, 1, 1}, false},
                          {270, {1, -1, 1}, true}};
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " scaled " << c.scale.x << "," << c.scale.y);
        Object* turned = Place(canvas, {100, 100}, {130, 34}, "Turned");
        turned->Rect().SetLocalEulerAngles({0, 0, c.angle});
        turned->Rect().SetLocalScale(c.scale);
        RoundedBar(turned, {130, 34}, 17);
        Render();
        OffscreenRenderer first(kSize, kSize);
        RenderSystem::Of(*engine).DrawTo(*engine, first);
        turned->DestroyNow();

        Vec2 size = c.across ? Vec2{34, 130} : Vec2{130, 34};
        Object* upright = Place(canvas, {100, 100}, size, "Upright");
        RoundedBar(upright, size, 17);
        Render();
        EXPECT_EQ(MaxDifference(first, *frame, kSize), 0);
        EXPECT_EQ(At(100, 100).r, 255);
        upright->DestroyNow();
    }
}

// Bars are drawn from one small corner texture per radius, whatever their length, and a bar that
// grows draws like a bar built at the larger size.
TEST_F(RenderTest, BarsOfOneHeightShareTheirCornersAndAScaledBarMatchesALargerOne) {
    auto backend = std::make_unique<NullRenderer>(kSize, kSize);
    NullRenderer* null = backend.get();
    RenderSystem::Of(*engine).SetBackend(std::move(backend));
    RoundedBar(Place(canvas, {100, 40}, {120, 30}), {120, 30}, 15);
    RoundedBar(Place(canvas, {100, 80}, {60, 30}), {60, 30}, 15);
    Step();
    EXPECT_EQ(null->LiveTextures(), 1);
    Object* taller = Place(canvas, {100, 140}, {60, 50});
    RoundedBar(taller, {60, 50}, 25);
    Step();
    EXPECT_EQ(null->LiveTextures(), 2);
    taller->SetActive(false);
    Step();
    EXPECT_EQ(null->LiveTextures(), 1);

    Object* grown = Place(canvas, {100, 100}, {100, 30}, "Grown");
    grown->Rect().SetLocalScale(1.5f);
    RoundedBar(grown, {100, 30}, 15);
    for (auto& child : canvas->Children())
        if (child.get() != grown) child->SetActive(false);
    Render();
    OffscreenRenderer scaled(kSize, kSize);
    RenderSystem::Of(*engine).DrawTo(*engine, scaled);
    grown->SetActive(false);
    RoundedBar(Place(canvas, {100, 100}, {150, 45}, "Large"), {150, 45}, 22.5f);
    Render();
    EXPECT_LE(MaxDifference(scaled, *frame, kSize), 8);
}

// A rounded card's soft shadow fades from full to nothing over its blur on either side of its outline,
// one small step per pixel, along a straight edge and round a corner alike, and scales with the card.
TEST_F(RenderTest, SoftShadowFadesSmoothlyOutwardsOverItsBlur) {
    struct Case {
        float scale, blur, radius;  // blur and radius in the card's units
    };
    for (Case c : {Case{1, 12, 16}, Case{2, 6, 8}, Case{1, 20, 16}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " blur " << c.blur);
        // Output pixels: the card covers x 40..160, y 70..130; its shadow's outline y 50..110.
        Object* parent = Place(canvas, {100, 100}, {10, 10});
        parent->Rect().SetLocalScale(c.scale);
        Object* card = Place(parent, {5, 5}, {120 / c.scale, 60 / c.scale});
        auto* image = RoundedBar(card, {120 / c.scale, 60 / c.scale}, c.radius);
        image->SetColor(kBlue);
        auto* shadow = card->AddComponent<Shadow>();
        shadow->SetEffectColor(Color::White());
        shadow->SetEffectDistance({0, -20 / c.scale});
        shadow->SetBlurRadius(c.blur);
        Render();
        float blur = c.blur * c.scale, radius = c.radius * c.scale;
        // The shadow's green along a path leaving the outline at `from`, `step` pixels at a time.
        auto walk = [&](Vec2 from, Vec2 step, float before, float after) {
            std::vector<int> g;
            for (float t = -before; t <= after; t += 1) g.push_back(At(from + step * t).g);
            return g;
        };
        Vec2 corner{160 - radius, 50 + radius};  // centre of the shadow's lower right arc
        struct Path {
            std::vector<int> g;
            float stepLength;
        };
        // Round the corner one whole pixel across and down per step, so no two steps share a pixel.
        Vec2 out = corner + Vec2{0.7071f, -0.7071f} * radius;
        const Path paths[] = {
            {walk({100.5f, 50}, {0, -1}, 19, blur + 4), 1},  // down from under the card
            {walk({160, 90.5f}, {1, 0}, -1, blur + 4), 1},   // right, beside the card
            {walk(out, {1, -1}, std::min(radius / 1.4142f - 1, 2.0f), blur / 1.4142f + 3), 1.4142f}};
        for (const auto& [g, stepLength] : paths) {
            SCOPED_TRACE(testing::PrintToString(g));
            EXPECT_LE(g.back(), 2);
            for (std::size_t i = 1; i < g.size(); ++i) {
                EXPECT_LE(g[i], g[i - 1]) << "at " << i;
                // A smooth step over 2 x blur climbs at most 1.5 / (2 x blur) per pixel.
                EXPECT_LE(g[i - 1] - g[i], 255 * 1.5f / (2 * blur) * stepLength + 4) << "at " << i;
            }
        }
        EXPECT_GE(paths[0].g.front(), 250);  // well inside the shadow it is full
        parent->DestroyNow();
    }
}

// An offscreen frame that counts the textures made for it.
class CountingBackend final : public RenderBackend {
public:
    OffscreenRenderer out{200, 200};  // the fixture's screen
    int created = 0;
    int Width() const override { return out.Width(); }
    int Height() const override { return out.Height(); }
    TextureId CreateTexture(int w, int h, const std::uint8_t* rgba) override {
        ++created;
        return out.CreateTexture(w, h, rgba);
    }
    void UpdateTexture(TextureId t, int x, int y, int w, int h, const std::uint8_t* rgba) override {
        out.UpdateTexture(t, x, y, w, h, rgba);
    }
    void DestroyTexture(TextureId t) override { out.DestroyTexture(t); }
    void BeginFrame(Color32 clear) override { out.BeginFrame(clear); }
    void DrawTriangles(TextureId t, const Vertex* v, int vn, const int* i, int in) override {
        out.DrawTriangles(t, v, vn, i, in);
    }
    void Present() override { out.Present(); }
};

// A dialog scaling in or out draws its soft shadow from the one texture of its settled size, built
// in the first frame that shows it (none when it shows again), and settles on exactly the picture a
// still dialog of that size has; one that settles at another scale (shrunk to fit) gets there too.
TEST_F(RenderTest, ASoftShadowScalingInBuildsNoTextureOnTheWay) {
    auto owned = std::make_unique<CountingBackend>();
    CountingBackend& window = *owned;
    RenderSystem::Of(*engine).SetBackend(std::move(owned));
    Step();
    Object* dialog = Place(canvas, {100, 100}, {10, 10});
    Object* card = Place(dialog, {5, 5}, {120, 60});
    // The card itself is left out, so the shadow's textures are all the frame makes.
    RoundedBar(card, {120, 60}, 16)->SetColor({0, 0, 0, 0});
    auto* shadow = card->AddComponent<Shadow>();
    shadow->SetEffectColor(Color::White());
    shadow->SetUseGraphicAlpha(false);
    shadow->SetBlurRadius(12);
    auto still = [&](float scale) {
        dialog->Rect().SetLocalScale(scale);
        Render();
        return MaxDifference(window.out, *frame, kSize);
    };
    struct Showing {
        float settled;
        int texturesOnTheWay;  // made in the frames between the first and the settled one
    };
    for (Showing showing : {Showing{1, 0}, Showing{1, 0}, Showing{0.85f, 0}}) {
        SCOPED_TRACE(testing::Message() << "settling at " << showing.settled);
        dialog->SetActive(true);
        int before = window.created;
        for (float s = 0.1f; s < showing.settled; s += 0.1f) {
            dialog->Rect().SetLocalScale(s);
            Step();
            if (window.created > before + 1) ADD_FAILURE() << "a texture made at scale " << s;
            // Half way, within half a pixel of the fade (12 units, 6 pixels there) of a still one.
            if (s > 0.45f && s < 0.55f) {
                EXPECT_LE(still(s), 255 * 1.5f / (2 * 6) / 2) << "half way";
            }
        }
        EXPECT_LE(window.created - before, 1);
        dialog->Rect().SetLocalScale(showing.settled);
        Step(2);
        EXPECT_EQ(still(showing.settled), 0);
        dialog->SetActive(false);
        Step();
    }
}

}  // namespace
}  // namespace gf::test
