#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/text.h"
#include "render_fixture.h"

namespace gf {
namespace {

class TextRenderTest : public test::RenderTest {
protected:
    Text* MakeText(const std::string& s, float size, Vec3 euler = {}) {
        Object* o = Place(canvas, {100, 100}, {180, 180}, "Text");
        o->Rect().SetLocalEulerAngles(euler);
        auto* t = o->AddComponent<Text>();
        t->SetFont("Roboto-Bold");
        t->SetFontSize(size);
        t->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
        t->SetText(s);
        return t;
    }
    // The box of character i in world units.
    gf::Rect WorldBox(Text* t, int i) {
        const auto& c = t->Characters()[i];
        auto& r = t->GetObject().Rect();
        Vec2 a = r.TransformPoint(c.bottomLeft).xy(), b = r.TransformPoint(c.topRight).xy();
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    bool Ink(int x, int y) { return At(x, y).r > 24 || At(x, y).g > 24 || At(x, y).b > 24; }
};

// Every inked pixel lies in some character's box, and every box is inked up to its edges.
TEST_F(TextRenderTest, GlyphsAreDrawnInTheirBoxes) {
    for (float size : {24.0f, 57.0f, 90.0f}) {
        SCOPED_TRACE(size);
        Text* t = MakeText("Hgj&Q", size);
        Render();
        std::vector<gf::Rect> boxes;
        for (int i = 0; i < t->CharacterCount(); ++i) boxes.push_back(WorldBox(t, i));
        int inked = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                if (!Ink(x, y)) continue;
                ++inked;
                bool inside = false;
                for (const auto& b : boxes)
                    inside |= x + 0.5f >= b.x - 1 && x + 0.5f <= b.x + b.width + 1 && y + 0.5f >= b.y - 1 &&
                              y + 0.5f <= b.y + b.height + 1;
                EXPECT_TRUE(inside) << "ink outside the boxes at " << x << "," << y;
            }
        EXPECT_GT(inked, 0);
        for (const auto& b : boxes) {
            // Ink touches each side of the box (within a pixel and a half).
            auto columnInked = [&](float x) {
                for (int y = static_cast<int>(b.y); y <= static_cast<int>(b.y + b.height); ++y)
                    if (Ink(static_cast<int>(x), y)) return true;
                return false;
            };
            auto rowInked = [&](float y) {
                for (int x = static_cast<int>(b.x); x <= static_cast<int>(b.x + b.width); ++x)
                    if (Ink(x, static_cast<int>(y))) return true;
                return false;
            };
            EXPECT_TRUE(columnInked(b.x + 0.5f) || columnInked(b.x + 1.5f));
            EXPECT_TRUE(columnInked(b.x + b.width - 0.5f) || columnInked(b.x + b.width - 1.5f));
            EXPECT_TRUE(rowInked(b.y + 0.5f) || rowInked(b.y + 1.5f));
            EXPECT_TRUE(rowInked(b.y + b.height - 0.5f) || rowInked(b.y + b.height - 1.5f));
        }
        t->GetObject().DestroyNow();
    }
}

TEST_F(TextRenderTest, RotatedTextIsDrawnInItsRotatedBoxes) {
    Text* t = MakeText("IO", 80, {0, 0, 30});
    Render();
    auto& r = t->GetObject().Rect();
    for (int i = 0; i < 2; ++i) {
        const auto& c = t->Characters()[i];
        // The centre of the I's stem and the left of the O's ring are inked.
        Vec3 local = i == 0 ? (c.bottomLeft + c.topRight) * 0.5f
                            : Vec3{c.bottomLeft.x + 3, (c.bottomLeft.y + c.topLeft.y) / 2, 0};
        Vec2 w = r.TransformPoint(local).xy();
        EXPECT_TRUE(Ink(static_cast<int>(w.x), static_cast<int>(w.y))) << i;
    }
    // The middle of the O is empty.
    const auto& o = t->Characters()[1];
    Vec2 hole = r.TransformPoint((o.bottomLeft + o.topRight) * 0.5f).xy();
    EXPECT_FALSE(Ink(static_cast<int>(hole.x), static_cast<int>(hole.y)));
}

TEST_F(TextRenderTest, CharactersDrawInTheirOwnColours) {
    Text* t = MakeText("HH", 80);
    t->SetColor({0, 1, 0, 1});
    t->SetCharacterColor(1, {255, 0, 0, 255});
    Render();
    auto strongest = [&](int i) {
        gf::Rect b = WorldBox(t, i);
        Color32 best{0, 0, 0, 0};
        for (int y = static_cast<int>(b.y); y < b.y + b.height; ++y)
            for (int x = static_cast<int>(b.x); x < b.x + b.width; ++x) {
                Color32 c = At(x, y);
                if (c.r + c.g + c.b > best.r + best.g + best.b) best = c;
            }
        return best;
    };
    EXPECT_EQ(strongest(0), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(strongest(1), (Color32{255, 0, 0, 255}));

    // Fading the text fades written colours too.
    t->SetAlpha(0.5f);
    Render();
    EXPECT_NEAR(strongest(1).r, 128, 1);
}

// Glyphs added to an atlas page after it was uploaded reach the backend's copy of the page.
TEST_F(TextRenderTest, GlyphsAddedLaterAreDrawnWithTheSameBackend) {
    auto backend = std::make_unique<OffscreenRenderer>(kSize, kSize);
    OffscreenRenderer* out = backend.get();
    RenderSystem::Of(*engine).SetBackend(std::move(backend));
    Text* t = MakeText("I", 60);
    RenderSystem::Of(*engine).Draw(*engine);
    t->SetText("IW");
    RenderSystem::Of(*engine).Draw(*engine);
    gf::Rect b = WorldBox(t, 1);
    int inked = 0;
    for (int y = static_cast<int>(b.y); y < b.y + b.height; ++y)
        for (int x = static_cast<int>(b.x); x < b.x + b.width; ++x)
            inked += out->ReadPixel(x, kSize - 1 - y).r > 128;
    EXPECT_GT(inked, 20);
}

// A text that grows (a scale-in, a punch) keeps its glyphs rasterised at one size and scales their
// quads, instead of filling an atlas for every pixel size it passes; held still, it is rasterised
// sharp at the size it settled on, and drawn right all along.
TEST_F(TextRenderTest, AGrowingTextRasterisesAtOneSizeUntilItHoldsStill) {
    auto owned = std::make_unique<OffscreenRenderer>(kSize, kSize);
    OffscreenRenderer& out = *owned;
    RenderSystem::Of(*engine).SetBackend(std::move(owned));
    Text* t = MakeText("Hello", 30);
    Step();
    FontLibrary& fonts = FontLibrary::Of(*engine);
    std::size_t atlases = fonts.AtlasCount();
    for (int i = 1; i <= 10; ++i) {
        t->GetObject().Rect().SetLocalScale(1 + 0.02f * i);  // 30 -> 36 pixels tall
        Step();
    }
    EXPECT_EQ(fonts.AtlasCount(), atlases) << "no atlas per pixel size while it grows";
    Step();  // held still
    EXPECT_EQ(fonts.AtlasCount(), atlases + 1);
    gf::Rect box = WorldBox(t, 0);  // the H, drawn where its box is
    auto pixel = [&](float x, float y) {
        return out.ReadPixel(static_cast<int>(x), kSize - 1 - static_cast<int>(y));
    };
    EXPECT_GT(pixel(box.x + 2, box.y + box.height / 2).r, 128);
}

// Atlases are held to their byte budget: sizes no longer drawn are freed, and a size drawn again
// is rasterised again and looks as it did. A budget below one page evicts within every frame, and
// the frame still comes out as with room to spare.
TEST_F(TextRenderTest, AtlasesStayWithinTheirBudgetAndTextDrawsTheSameAfterAnEviction) {
    auto owned = std::make_unique<OffscreenRenderer>(kSize, kSize);
    OffscreenRenderer& out = *owned;
    RenderSystem::Of(*engine).SetBackend(std::move(owned));
    auto snapshot = [&] {
        std::vector<Color32> pixels;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) pixels.push_back(out.ReadPixel(x, y));
        return pixels;
    };
    FontLibrary& fonts = FontLibrary::Of(*engine);
    const std::size_t onePage = std::size_t{GlyphAtlas::kFirstPageSize} * GlyphAtlas::kFirstPageSize * 4;
    fonts.SetAtlasBudget(onePage + onePage / 4);
    Text* t = MakeText("Glyph", 30);
    Step(2);
    const auto first = snapshot();
    for (float size : {40.0f, 52.0f, 60.0f, 72.0f}) {
        SCOPED_TRACE(size);
        t->SetFontSize(size);
        Step(2);
        EXPECT_LE(fonts.AtlasBytes(), fonts.AtlasBudget());
        EXPECT_EQ(fonts.AtlasCount(), 1u) << "the sizes before are freed";
    }
    t->SetFontSize(30);
    Step(2);
    EXPECT_TRUE(snapshot() == first) << "rasterised again, the text looks as it did";

    // Three sizes on screen at once, first with room for all, then with a budget that frees an
    // atlas for nearly every glyph.
    Text* small = MakeText("small", 18);
    small->GetObject().Rect().SetAnchoredPosition({100, 40});
    Text* big = MakeText("BIG", 64);
    big->GetObject().Rect().SetAnchoredPosition({100, 160});
    fonts.SetAtlasBudget(FontLibrary::kDefaultAtlasBudget);
    Step(2);
    const auto roomy = snapshot();
    fonts.SetAtlasBudget(1);
    Step(2);
    EXPECT_TRUE(snapshot() == roomy);
    EXPECT_LE(fonts.AtlasCount(), 2u);
}

}  // namespace
}  // namespace gf
