/*
 * Checks how a root canvas scales its reference size to the screen, which sorting order a nested
 * canvas ends up with, and how canvas groups on the way up from an object combine. The scale
 * formula is tested alone first and then through a live canvas that is refitted to several
 * screens. The tests for sorting and groups only build object trees and query them, without
 * stepping a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/screen.h"
#include "ui_fixture.h"

namespace gf {
namespace {

using test::Near;

struct ScaleCase {
    Vec2 screen;
    // Weighs the two ratios: 0 follows the width and 1 the height.
    float match;
    float scale;
};

TEST(CanvasScaleTest, ReferenceFitsTheScreen) {
    // With a reference of 1080 x 1920, a 1080 x 2400 screen gives 1 by width and 2400 / 1920 =
    // 1.25 by height. At 0.5 the ratios are mixed geometrically: 2160 x 1920 has ratios 2 and 1
    // and gives the root of 2, not 1.5. A screen without width falls back to 1.
    const ScaleCase cases[] = {
        {{1080, 1920}, 0.5f, 1},       {{540, 960}, 0.0f, 0.5f},    {{540, 960}, 1.0f, 0.5f},
        {{1080, 2400}, 0.0f, 1},       {{1080, 2400}, 1.0f, 1.25f}, {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
        {{720, 1280}, 0.5f, 2.0f / 3}, {{0, 1920}, 0.5f, 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1080, 1920}, c.match), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

class CanvasTest : public test::UiTest {};

TEST_F(CanvasTest, RootCanvasCoversTheScreenInPixels) {
    const Vec2 screens[] = {{1080, 1920}, {720, 1280}, {1440, 2960}, {1200, 1600}};
    // One canvas serves for the whole list, so each size also tests the change from the one
    // before.
    Object* canvasObject = MakeCanvas("Canvas");
    auto* canvas = canvasObject->GetComponent<Canvas>();
    // Anchored to the middle with no offset, so it must land on the centre of whatever screen is
    // set.
    Object* centre = canvasObject->CreateChild("Centre");
    centre->Rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    centre->Rect().SetAnchoredPosition({0, 0});
    for (Vec2 screen : screens) {
        Screen::Of(*engine).SetSize(screen);  // refits at once, before the next frame's input
        float s = canvas->ScaleFactor();
        // The canvas keeps its size in reference units; multiplied by the scale it must give the
        // screen's pixels.
        EXPECT_TRUE(Near(canvasObject->Rect().Size() * s, screen, 1e-2f));
        auto corners = canvasObject->Rect().GetWorldCorners();
        EXPECT_TRUE(Near(corners[0], Vec3{0, 0, 0}, 1e-2f));
        EXPECT_TRUE(Near(corners[2], Vec3{screen.x, screen.y, 0}, 1e-2f));
        EXPECT_TRUE(Near(centre->Rect().WorldPosition(), Vec3{screen.x / 2, screen.y / 2, 0}, 1e-2f));
        // A screen point maps into the canvas in reference units.
        EXPECT_TRUE(Near(canvasObject->Rect().ScreenPointToLocalPoint(screen), screen / s, 1e-2f));
        EXPECT_TRUE(Near(canvas->PixelRect().Size(), screen, 1e-2f));
    }
}

TEST_F(CanvasTest, NestedCanvasSortsWithItsParentUnlessItOverrides) {
    Object* outer = MakeCanvas("Outer", 3);
    // The holder has no canvas, so the one below it counts as a root although it is not at the top
    // of the tree.
    Object* holder = Create("Holder");
    Object* underContainer = holder->CreateChild("UnderContainer");
    underContainer->AddComponent<Canvas>()->SetSortingOrder(9);
    // A plain panel lies between the two canvases; the inner one must still find the outer one
    // through it.
    Object* innerObject = outer->CreateChild("Panel")->CreateChild("Inner");
    auto* inner = innerObject->AddComponent<Canvas>();
    inner->SetSortingOrder(7);
    EXPECT_TRUE(outer->GetComponent<Canvas>()->IsRootCanvas());
    EXPECT_TRUE(underContainer->GetComponent<Canvas>()->IsRootCanvas());
    EXPECT_FALSE(inner->IsRootCanvas());
    // Its own order of 7 is kept but has no effect until overriding is turned on; until then the
    // outer canvas's 3 applies.
    EXPECT_EQ(inner->EffectiveSortingOrder(), 3);
    inner->SetOverrideSorting(true);
    EXPECT_EQ(inner->EffectiveSortingOrder(), 7);
    EXPECT_EQ(underContainer->GetComponent<Canvas>()->EffectiveSortingOrder(), 9);
}

// One group per level of a three-level chain (top, middle, element); absent groups are null.
struct GroupSpec {
    // The cases fill these fields by position, so reordering them would silently change the table.
    // Fields left out keep their defaults: {true, false} is a group that is only not interactable.
    bool present = false;
    bool interactable = true, blocks = true, ignoreParents = false, enabled = true;
    float alpha = 1;
};
struct GroupCase {
    const char* name;
    GroupSpec top, middle, element;
    bool interactable, blocks;
    float alpha;
};

TEST_F(CanvasTest, GroupsCombineUpTheTree) {
    const GroupSpec none{};
    // Alphas multiply, 0.5 x 0.5 = 0.25, while a single no is enough for the two flags. A group
    // that ignores its parents cuts off those above it, but its own settings still count.
    const GroupCase cases[] = {
        {"no groups", none, none, none, true, true, 1},
        {"alphas multiply",
         {true, true, true, false, true, 0.5f},
         none,
         {true, true, true, false, true, 0.5f},
         true,
         true,
         0.25f},
        {"top not interactable", {true, false, true}, none, none, false, true, 1},
        {"top blocks nothing", {true, true, false}, {true}, none, true, false, 1},
        {"ignoring group cuts off the top",
         {true, false, false, false, true, 0.5f},
         {true, true, true, true},
         none,
         true,
         true,
         0.5f},
        {"ignoring group itself says no", {true}, {true, false, false, true}, none, false, false, 1},
        {"element below ignoring group",
         {true, false},
         {true, true, true, true},
         {true, true, true},
         true,
         true,
         1},
        {"disabled group counts for nothing",
         {true, false, false, false, false, 0},
         none,
         none,
         true,
         true,
         1},
    };
    for (const auto& c : cases) {
        Object* top = Create("Top");
        Object* middle = top->CreateChild("Middle");
        Object* element = middle->CreateChild("Element");
        auto apply = [](Object* o, const GroupSpec& g) {
            // No component is added at all here, which differs from adding one and disabling it;
            // the last case covers the latter.
            if (!g.present) return;
            auto* group = o->AddComponent<CanvasGroup>();
            group->SetInteractable(g.interactable);
            group->SetBlocksRaycasts(g.blocks);
            group->SetIgnoreParentGroups(g.ignoreParents);
            group->SetAlpha(g.alpha);
            group->SetEnabled(g.enabled);
        };
        apply(top, c.top);
        apply(middle, c.middle);
        apply(element, c.element);
        // The questions are put to the lowest object even where it has no group itself, so the
        // answer has to come from the groups above it.
        EXPECT_EQ(CanvasGroup::EffectiveInteractable(*element), c.interactable) << c.name;
        EXPECT_EQ(CanvasGroup::EffectiveBlocksRaycasts(*element), c.blocks) << c.name;
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*element), c.alpha) << c.name;
    }
}

}  // namespace
}  // namespace gf
