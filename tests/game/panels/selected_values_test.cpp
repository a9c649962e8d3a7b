/*
 * Checks the panel that shows the selected letters: how its pill is sized and tinted, and how its
 * shake, fade and found-word burst play out. The fixture builds one panel from the configured
 * template, and the tests set its text, start an animation and step the engine to fixed moments of
 * it. Whether a letter gets a sparkle is left to chance, so the sparkle tests seed the engine's
 * random source and build further panels until they have seen what they need.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/configuration_data.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "game/selected_values.h"
#include "support/engine_fixture.h"
#include "ui/rounded_image.h"

namespace gf {
namespace {

class SelectedValuesTest : public test::EngineTest {
protected:
    // The shine sprites are set before the template is built from the config, so the burst has
    // images to use.
    SelectedValuesTest() {
        config.shine.shineSprites = {"Sprites/Shine/star", "Sprites/Shine/glow"};
        parent->Rect().SetSizeDelta({1080, 200});
        panel = BuildSelectedValuesTemplate(config)(*parent);
    }
    Text& PanelText() const { return *panel->GetRefs().text; }
    Image& PanelImage() const { return *panel->GetRefs().panelImage; }
    // Sparkles are direct children of the panel and are told apart from its other children by name
    // alone.
    int Sparkles() const {
        int n = 0;
        for (auto& child : panel->GetObject().Children()) n += child->Name() == "Sparkle" ? 1 : 0;
        return n;
    }

    // The parent is made by an initialiser, before the constructor body runs, and the body then
    // builds the panel under it.
    ConfigurationData config;
    Object* parent = Create("SelectedValuesParent");
    SelectedValues* panel = nullptr;
};

TEST_F(SelectedValuesTest, TextSizesAPillFromThePreferredSizeAndTheMargin) {
    EXPECT_FALSE(PanelImage().Enabled());
    panel->SetText("WORD");
    Vec2 preferred = PanelText().PreferredSize();
    int m = panel->GetRefs().padding;
    // With a preferred size of 100 x 40 and a margin of 10, the height is 60 and the width 100 +
    // 20 + 60 = 180. The extra height in the width leaves room for the round ends.
    float height = preferred.y + 2.0f * m;
    EXPECT_TRUE(PanelImage().Enabled());
    EXPECT_EQ(panel->Rect().Size(), Vec2(preferred.x + 2.0f * m + height, height));
    EXPECT_FLOAT_EQ(panel->CornerRadius(), height);
    EXPECT_FLOAT_EQ(PanelImage().GetMaterial().GetVector("_WidthHeightRadius").z, height);

    // The same text again leaves the pill alone; an empty text hides the pill but keeps the panel.
    panel->Rect().SetSizeDelta({1, 1});
    panel->SetText("WORD");
    EXPECT_EQ(panel->Rect().Size(), Vec2(1, 1));
    panel->SetText("");
    EXPECT_FALSE(PanelImage().Enabled());
    EXPECT_TRUE(panel->GetObject().ActiveSelf());
}

TEST_F(SelectedValuesTest, ColourTintsThePillAndAHalvedShadow) {
    panel->SetColor({0.8f, 0.4f, 0.2f, 1.0f});
    EXPECT_EQ(PanelImage().GetColor(), Color(0.8f, 0.4f, 0.2f, 1.0f));
    // All four channels are halved, alpha included, so an opaque pill gets a half-transparent
    // shadow.
    EXPECT_EQ(panel->GetRefs().shadow->EffectColor(), Color(0.4f, 0.2f, 0.1f, 0.5f));
}

TEST_F(SelectedValuesTest, WrongWordShakesInPlaceThenFades) {
    panel->SetText("XYZ");
    Vec3 start = panel->Rect().LocalPosition();
    auto shake = panel->GetShakeAnimation();
    float maxDx = 0, maxDy = 0;
    // Samples the offset on each frame and keeps the largest, as the shake swings to and fro and
    // ends where it began.
    for (double t = 0; t < config.selectedCharacters.wrongShakeDuration; t += 1.0 / 60) {
        Step();
        Vec3 p = panel->Rect().LocalPosition();
        maxDx = std::max(maxDx, std::abs(p.x - start.x));
        maxDy = std::max(maxDy, std::abs(p.y - start.y));
    }
    // Two more frames carry the shake past its end despite rounding in the summed frame times.
    Step(2);
    EXPECT_TRUE(shake.IsComplete());
    EXPECT_GT(maxDx, 1.0f);
    EXPECT_LE(maxDx, config.selectedCharacters.wrongShakeStrength.x + 1e-3f);
    EXPECT_FLOAT_EQ(maxDy, 0.0f);  // the configured strength has no vertical part
    EXPECT_EQ(panel->Rect().LocalPosition(), start);

    auto fade = panel->GetFadeAnimation();
    StepSeconds(config.selectedCharacters.fadeDuration + 0.02);
    EXPECT_TRUE(fade.IsComplete());
    EXPECT_FLOAT_EQ(panel->GetRefs().canvasGroup->Alpha(), 0.0f);
}

TEST_F(SelectedValuesTest, RandomPointsAndSizesStayWithinTheCharacterBox) {
    panel->SetText("M");
    const CharacterInfo info = PanelText().Characters().at(0);
    float w = info.bottomRight.x - info.bottomLeft.x, h = info.topLeft.y - info.bottomLeft.y;
    // Character corners are local to the text while GetRandomPoint answers in world space, so the
    // box is transformed before comparing.
    Vec3 lo = PanelText().Rect().TransformPoint(info.bottomLeft);
    Vec3 hi = PanelText().Rect().TransformPoint(info.topRight);
    for (int i = 0; i < 200; ++i) {
        Vec3 p = panel->GetRandomPoint(info);
        EXPECT_GE(p.x, lo.x - 1e-3f);
        EXPECT_LE(p.x, hi.x + 1e-3f);
        EXPECT_GE(p.y, lo.y - 1e-3f);
        EXPECT_LE(p.y, hi.y + 1e-3f);
        // A sparkle is at least as large as its letter and at most twice as large, with each axis
        // checked separately.
        Vec2 s = panel->GetRandomSize(info);
        EXPECT_GE(s.x, w);
        EXPECT_LE(s.x, 2 * w);
        EXPECT_GE(s.y, h);
        EXPECT_LE(s.y, 2 * h);
    }
}

// Each letter gets a sparkle with even odds; the panel fades from wordFoundFadeDelay on, which ends
// the animation, and the burst ends by clearing its sparkles.
TEST_F(SelectedValuesTest, FoundWordBurstsIntoSparklesThatAreGoneWhenItEnds) {
    std::set<int> counts;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        engine->GetRandom().Seed(seed);
        SelectedValues* one = BuildSelectedValuesTemplate(config)(*parent);
        // Sparkles() reads the panel member, so the new panel is swapped in for the round and the
        // fixture's own one is put back at the end.
        std::swap(one, panel);
        panel->SetText("A");
        auto burst = panel->GetCorrectAnimation();
        int sparkles = Sparkles();
        EXPECT_LE(sparkles, 1);
        counts.insert(sparkles);
        panel->GetObject().Destroy();
        burst.Kill();
        std::swap(one, panel);
    }
    // With a single letter the count is 0 or 1, and the 24 seeds have to show both outcomes.
    EXPECT_EQ(counts, (std::set<int>{0, 1}));

    panel->SetText("SPARKLE");
    auto burst = panel->GetCorrectAnimation();
    int created = Sparkles();
    EXPECT_GT(created, 0);
    for (auto& child : panel->GetObject().Children()) {
        if (child->Name() != "Sparkle") continue;
        // Sparkles start with no scale and no size, so none is visible before its own start time.
        EXPECT_EQ(child->Rect().LocalScale(), Vec3(0, 0, 0));
        EXPECT_EQ(child->Rect().SizeDelta(), Vec2(0, 0));
        EXPECT_TRUE(child->GetComponent<Image>()->PreserveAspect());
    }
    const auto& c = config.selectedCharacters;
    StepSeconds(c.wordFoundFadeDelay - 0.05);
    EXPECT_FLOAT_EQ(panel->GetRefs().canvasGroup->Alpha(), 1.0f);
    // Together with the step before, this reaches 0.05 s past the end of the fade.
    StepSeconds(c.fadeDuration + 0.1);
    EXPECT_FLOAT_EQ(panel->GetRefs().canvasGroup->Alpha(), 0.0f);
    // Faded, the panel shows nothing more: the animation is over, though its sparkles still play.
    EXPECT_TRUE(burst.IsComplete());
    // Brings the total to 2.55 s, just beyond the 2.5 s within which the burst has to end.
    StepSeconds(2.5 - c.wordFoundFadeDelay - c.fadeDuration);
    Step(2);
    EXPECT_EQ(Sparkles(), 0) << "the sparkles clear themselves away";
}

// A sparkle grows from its start time p, punches at p + 0.5, and from p + 1 turns from a to a - 180
// while it fades out.
TEST_F(SelectedValuesTest, ASparkleGrowsPunchesThenTurnsBackAHalfTurnWhileFading) {
    const double dt = 1.0 / 120.0;
    Object* sparkle = nullptr;
    TweenHandle burst;
    // Tries seeds until the single letter gets a sparkle. Each failed panel is destroyed, so panel
    // and burst end up belonging to the one that has it.
    for (std::uint64_t seed = 1; seed <= 24 && !sparkle; ++seed) {
        engine->GetRandom().Seed(seed);
        SelectedValues* fresh = BuildSelectedValuesTemplate(config)(*parent);
        panel->GetObject().Destroy();
        panel = fresh;
        panel->SetText("A");
        burst = panel->GetCorrectAnimation();
        for (auto& child : panel->GetObject().Children())
            if (child->Name() == "Sparkle") sparkle = child.get();
    }
    ASSERT_NE(sparkle, nullptr);
    RectTransform& rect = sparkle->Rect();
    Image& image = *sparkle->GetComponent<Image>();
    const float a = rect.LocalEulerAngles().z;
    // Signed turn from a, in (-180, 180].
    auto turned = [&] {
        // An angle of 350 with a start of 10 differs by 340, which becomes -20. A full half turn
        // back comes out as 180 and not -180, which is why the last check takes the absolute
        // value.
        float d = std::fmod(rect.LocalEulerAngles().z - a, 360.0f);
        if (d > 180) d -= 360;
        if (d <= -180) d += 360;
        return d;
    };

    int frames = 0;
    // The start time p is random, so the loop looks for the first growth. At 120 frames a second,
    // 140 frames cover a little more than one second.
    while (rect.LocalScale().x == 0 && frames < 140) {
        Step(1, dt);
        ++frames;
    }
    ASSERT_LT(frames, 140) << "no growth within the first second";
    // Growth is seen one frame after p; stop just short of p + 0.5, before the punch rises.
    StepSeconds(0.5 - 2 * dt, dt);
    EXPECT_NEAR(rect.LocalScale().x, 1.0f, 0.05f);
    EXPECT_GT(rect.SizeDelta().x, 0.0f);
    EXPECT_NEAR(turned(), 0.0f, 1e-3f);
    // Carries on from one frame before p + 0.5 to one frame after p + 0.7.
    StepSeconds(0.2 + 2 * dt, dt);  // inside the punch
    EXPECT_GT(rect.LocalScale().x, 1.2f);
    StepSeconds(0.3, dt);  // p + 1: punch over, the turn begins
    EXPECT_NEAR(rect.LocalScale().x, 1.0f, 0.05f);
    EXPECT_NEAR(image.GetColor().a, 1.0f, 0.05f);
    StepSeconds(0.2, dt);
    // At about p + 1.2 the turn is under way, and its negative sign proves the direction, which
    // the check near the half turn can no longer tell.
    EXPECT_LT(turned(), -10.0f);
    EXPECT_LT(image.GetColor().a, 1.0f);
    StepSeconds(0.25, dt);  // p + 1.45
    EXPECT_NEAR(std::abs(turned()), 180.0f, 10.0f);
    EXPECT_LT(image.GetColor().a, 0.15f);
}

}  // namespace
}  // namespace gf
