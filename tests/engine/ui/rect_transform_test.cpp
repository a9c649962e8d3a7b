/*
 * Checks the geometry of rect transforms: how anchors, pivot, size delta and anchored position
 * give a size and a place, how points convert between local, world and screen space, and how
 * changes spread down the tree. Expected values are worked out from a small parent with an uneven
 * pivot or compared with matrices multiplied afresh. Two tests guard state that lasts between
 * calls: the kept world matrices, which must follow changes above them, and the size notices sent
 * to components.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "ui_fixture.h"

namespace gf {
namespace {

constexpr float kEps = 1e-3f;
using test::Near;

class CountSizeChanges : public Component {
public:
    int calls = 0;

protected:
    void OnRectSizeChanged() override { ++calls; }
};

class RectTransformTest : public test::EngineTest {
protected:
    // A 400 x 200 parent with its pivot at (0.25, 0.75), below the scene root.
    Object* MakeParent() {
        // With the pivot off centre, the parent's rect runs from (-100, -150) to (300, 50), so a
        // calculation that takes the origin for the middle gives different numbers.
        Object* p = Create("Parent");
        p->Rect().SetSizeDelta({400, 200});
        p->Rect().SetPivot({0.25f, 0.75f});
        return p;
    }
};

struct PlacementCase {
    // The values set on the child; the line below holds what must come out, with the local
    // position measured from the parent's pivot to the child's.
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vec2 size, offsetMin, offsetMax, localPosition;
};

TEST_F(RectTransformTest, SizeOffsetsAndLocalPositionFollowAnchorsAndPivot) {
    // Parent 400 x 200, parent rect min = -(0.25, 0.75) * (400, 200) = (-100, -150).
    const PlacementCase cases[] = {
        // Point anchors at the centre: the size is the size delta.
        {{0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, 20},
         {100, 50},
         {-40, -5},
         {60, 45},
         {110, -30}},
        // Stretched with insets 10 / 20 / 30 / 40.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -60}, {-10, -10}, {360, 140}, {10, 20}, {-30, -40}, {90, -60}},
        // Horizontal stretch, bottom point anchor, pivot at the lower-left.
        {{0, 0}, {1, 0}, {0, 0}, {-20, 80}, {10, 5}, {380, 80}, {10, 5}, {-10, 85}, {-90, -145}},
        // Top-right point anchor, pivot top-right.
        {{1, 1}, {1, 1}, {1, 1}, {50, 60}, {-5, -5}, {50, 60}, {-55, -65}, {-5, -5}, {295, 45}},
    };
    // First case traced: the centre anchor lies at (-100 + 200, -150 + 100) = (100, -50), and
    // adding the anchored position (10, 20) gives (110, -30). The lower offset is the anchored
    // position minus pivot times size delta, (10 - 50, 20 - 25) = (-40, -5). In the stretched case
    // the anchors span 400 x 200, so the size is (400 - 40, 200 - 60).
    Object* parent = MakeParent();
    for (const auto& c : cases) {
        Object* o = parent->CreateChild("Child");
        auto& r = o->Rect();
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetPivot(c.pivot);
        r.SetSizeDelta(c.sizeDelta);
        r.SetAnchoredPosition(c.anchoredPosition);
        EXPECT_TRUE(Near(r.Size(), c.size));
        EXPECT_TRUE(Near(r.OffsetMin(), c.offsetMin));
        EXPECT_TRUE(Near(r.OffsetMax(), c.offsetMax));
        EXPECT_TRUE(Near(r.LocalPosition().xy(), c.localPosition));
        gf::Rect own = r.GetRect();
        // A rect's own space has its origin at the pivot; the stretched case starts at (-180,
        // -70).
        EXPECT_TRUE(Near(own.Min(), -c.pivot * c.size));
    }
}

TEST_F(RectTransformTest, SettingAnOffsetMovesOnlyItsCorner) {
    const Vec2 pivots[] = {{0.5f, 0.5f}, {0, 0}, {1, 0.25f}};
    Object* parent = MakeParent();
    for (Vec2 pivot : pivots) {
        auto& r = parent->CreateChild("Child")->Rect();
        r.SetAnchors({0.2f, 0.1f}, {0.6f, 0.9f});
        r.SetPivot(pivot);
        r.SetSizeDelta({10, -20});
        r.SetAnchoredPosition({5, 7});
        auto before = r.GetWorldCorners();
        // Keeping the opposite corner still takes a change of both size delta and anchored
        // position. The size delta loses (15, -25), and the position moves by that times one minus
        // the pivot: (7.5, -12.5) for a centred pivot, the full amount for a pivot at (0, 0).
        r.SetOffsetMin(r.OffsetMin() + Vec2{15, -25});
        auto after = r.GetWorldCorners();
        EXPECT_TRUE(Near(after[0], before[0] + Vec3{15, -25, 0}));  // lower-left moved
        EXPECT_TRUE(Near(after[2], before[2]));                     // upper-right stayed
        Vec2 offsetMin = r.OffsetMin();
        r.SetOffsetMax({-3, 4});
        auto last = r.GetWorldCorners();
        // The other way round: the upper offset is set outright and the lower-left corner has to
        // stay.
        EXPECT_TRUE(Near(last[0], after[0]));
        EXPECT_TRUE(Near(r.OffsetMax(), (Vec2{-3, 4})));
        EXPECT_TRUE(Near(r.OffsetMin(), offsetMin));
    }
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsGrowsAboutThePivot) {
    Object* parent = MakeParent();
    auto& r = parent->CreateChild("Child")->Rect();
    r.SetAnchors({0.25f, 0}, {0.75f, 1});
    r.SetPivot({0.25f, 0.5f});
    Vec3 pivotWorld = r.WorldPosition();
    r.SetSizeWithCurrentAnchors(Axis::Horizontal, 300);
    r.SetSizeWithCurrentAnchors(Axis::Vertical, 50);
    EXPECT_TRUE(Near(r.Size(), (Vec2{300, 50})));
    // The size delta is what is left after the span between the anchors: half of 400 is 200, so
    // 300 - 200 = 100, and the full height gives 50 - 200 = -150.
    EXPECT_TRUE(Near(r.SizeDelta(), (Vec2{100, -150})));
    EXPECT_TRUE(Near(r.WorldPosition(), pivotWorld));
}

struct InsetCase {
    Edge edge;
    float inset, size;
    Vec2 pivot;
    // The child's edge nearest the parent edge, as a distance from that parent edge.
    float distance;
};

TEST_F(RectTransformTest, InsetAndSizeFromEachParentEdge) {
    // Each edge is tried with a centred and an uneven pivot, and the distance is the same for
    // both: the pivot must not affect where the box ends up. For the right edge with inset 10 and
    // size 50, the box spans x 240..290, since the parent ends at 300.
    const InsetCase cases[] = {
        {Edge::Left, 30, 80, {0.5f, 0.5f}, 30},  {Edge::Left, 30, 80, {0, 1}, 30},
        {Edge::Right, 10, 50, {0.5f, 0.5f}, 10}, {Edge::Right, 10, 50, {0.2f, 0}, 10},
        {Edge::Top, 20, 40, {0.5f, 0.5f}, 20},   {Edge::Top, 20, 40, {1, 0.9f}, 20},
        {Edge::Bottom, 5, 60, {0.5f, 0.5f}, 5},  {Edge::Bottom, 5, 60, {0, 0.1f}, 5},
    };
    Object* parent = MakeParent();  // 400 x 200
    gf::Rect pr = parent->Rect().GetRect();
    for (const auto& c : cases) {
        auto& r = parent->CreateChild("Child")->Rect();
        r.SetPivot(c.pivot);
        r.SetInsetAndSizeFromParentEdge(c.edge, c.inset, c.size);
        // Corners in the parent's space (the child has no rotation or scale).
        Vec3 lo = r.LocalMatrix().TransformPoint(r.GetLocalCorners()[0]);
        // Corner 2 is the upper-right one. Left and bottom distances are measured from the low
        // corner, right and top from this one.
        Vec3 hi = r.LocalMatrix().TransformPoint(r.GetLocalCorners()[2]);
        switch (c.edge) {
            case Edge::Left:
                EXPECT_NEAR(lo.x - pr.x, c.distance, kEps);
                EXPECT_NEAR(hi.x - lo.x, c.size, kEps);
                break;
            case Edge::Right:
                EXPECT_NEAR(pr.x + pr.width - hi.x, c.distance, kEps);
                EXPECT_NEAR(hi.x - lo.x, c.size, kEps);
                break;
            case Edge::Top:
                EXPECT_NEAR(pr.y + pr.height - hi.y, c.distance, kEps);
                EXPECT_NEAR(hi.y - lo.y, c.size, kEps);
                break;
            case Edge::Bottom:
                EXPECT_NEAR(lo.y - pr.y, c.distance, kEps);
                EXPECT_NEAR(hi.y - lo.y, c.size, kEps);
                break;
        }
    }
}

TEST_F(RectTransformTest, WorldAndLocalRoundTripWithRotationAndScale) {
    Object* parent = MakeParent();
    parent->Rect().SetAnchoredPosition({500, 300});
    parent->Rect().SetLocalEulerAngles({0, 0, 30});
    parent->Rect().SetLocalScale({2, 0.5f, 1});
    Object* child = parent->CreateChild("Child");
    auto& r = child->Rect();
    // A turn below an uneven parent scale skews the child, so the way back needs the inverse of
    // the whole matrix; undoing turn and scale one by one would miss the point.
    r.SetLocalEulerAngles({0, 0, -75});
    r.SetLocalScale({1.5f, 3, 1});
    r.SetAnchoredPosition({40, -10});

    const Vec3 points[] = {{0, 0, 0}, {123, -45, 0}, {-300, 700, 0}};
    for (Vec3 p : points) {
        EXPECT_TRUE(Near(r.TransformPoint(r.InverseTransformPoint(p)), p));
        EXPECT_TRUE(Near(r.InverseTransformPoint(r.TransformPoint(p)), p));
    }
    Vec3 target{640, 480, 0};
    // The world target has to be carried back through the turned and scaled parent before it can
    // be stored as a local position.
    r.SetWorldPosition(target);
    EXPECT_TRUE(Near(r.WorldPosition(), target));
    EXPECT_TRUE(Near(r.TransformPoint({0, 0, 0}), target));

    // A quarter turn maps the child's local x axis onto world y, scaled by the parent's scale.
    Object* turned = Create("Turned");
    turned->Rect().SetAnchoredPosition({100, 100});
    turned->Rect().SetLocalEulerAngles({0, 0, 90});
    turned->Rect().SetLocalScale(2);
    // The 10 along local x is doubled to 20 and turned onto world y, then added to the origin at
    // (100, 100).
    EXPECT_TRUE(Near(turned->Rect().TransformPoint({10, 0, 0}), (Vec3{100, 120, 0})));
    EXPECT_TRUE(Near(turned->Rect().LossyScale(), (Vec3{2, 2, 2})));
}

struct ContainsCase {
    Vec2 screen;
    bool inside;
};

TEST_F(RectTransformTest, ScreenPointInRotatedScaledRect) {
    // 200 x 100 box centred at (500, 500), turned a quarter: it spans x 450..550, y 400..600.
    Object* box = Create("Box");
    box->Rect().SetSizeDelta({200, 100});
    box->Rect().SetAnchoredPosition({500, 500});
    box->Rect().SetLocalEulerAngles({0, 0, 90});
    const ContainsCase cases[] = {
        {{500, 500}, true},  {{500, 590}, true},  {{545, 410}, true}, {{590, 500}, false},
        {{500, 610}, false}, {{440, 500}, false}, {{550, 600}, true},
    };
    // The point (590, 500) would be inside the unturned box, which spans x 400..600, but misses
    // the turned one. The point (550, 600) is a corner, so the border counts as inside.
    for (const auto& c : cases)
        EXPECT_EQ(box->Rect().ContainsScreenPoint(c.screen), c.inside) << c.screen.x << "," << c.screen.y;
    // The point is 90 above the pivot on screen; undoing the quarter turn lays that along the
    // local x axis.
    Vec2 local = box->Rect().ScreenPointToLocalPoint({500, 590});
    EXPECT_TRUE(Near(local, (Vec2{90, 0})));

    // Doubling the scale doubles the covered area; at scale 0 nothing is covered.
    box->Rect().SetLocalScale(2);
    // The box now spans x 400..600, so the point that missed in the table is covered.
    EXPECT_TRUE(box->Rect().ContainsScreenPoint({590, 500}));
    box->Rect().SetLocalScale(0);
    EXPECT_FALSE(box->Rect().ContainsScreenPoint({500, 500}));
    Vec2 unused;
    // Scale 0 has no inverse, so the Try form reports failure, while the plain form below has to
    // return a usable value.
    EXPECT_FALSE(box->Rect().TryScreenPointToLocalPoint({500, 500}, unused));
    EXPECT_TRUE(Near(box->Rect().ScreenPointToLocalPoint({700, 100}), Vec2{0, 0}));  // finite fallback
}

// World matrices are kept between calls: every change above or at an element must reach the kept
// matrix of the element below, as if it were built afresh from the chain of local matrices.
TEST_F(RectTransformTest, KeptWorldMatricesFollowEveryChangeAboveThem) {
    Object* top = MakeParent();
    Object* middle = Create("Middle", top);
    middle->Rect().SetAnchors({0, 0}, {1, 1});  // stretched: its place hangs on the top's size
    middle->Rect().SetSizeDelta({-20, -20});
    Object* leaf = Create("Leaf", middle);
    leaf->Rect().SetAnchors({1, 1}, {1, 1});
    leaf->Rect().SetAnchoredPosition({-10, -5});
    Object* other = Create("Other");
    other->Rect().SetAnchoredPosition({300, 50});
    other->Rect().SetLocalScale(2);

    // Multiplies the local matrices up to the root, each parent on the left, without reading a
    // kept world matrix, so a stale one cannot hide in the expected value.
    auto fresh = [](const Object& o) {
        Mat4 m = o.Rect().LocalMatrix();
        for (const Object* p = o.Parent(); p; p = p->Parent()) m = p->Rect().LocalMatrix() * m;
        return m;
    };
    // The changes add up and their order matters: once middle hangs below other, changes to top no
    // longer concern the leaf, so the entries for top come first and the one for other last.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"top moves",
         [&] {
             top->Rect().SetAnchoredPosition({40, 30});
         }},
        {"top turns",
         [&] {
             top->Rect().SetLocalEulerAngles({0, 0, 30});
         }},
        {"top scales",
         [&] {
             top->Rect().SetLocalScale({1.5f, 0.5f, 1});
         }},
        {"top grows",
         [&] {
             top->Rect().SetSizeDelta({600, 300});
         }},
        {"top's pivot",
         [&] {
             top->Rect().SetPivot({0.5f, 0.5f});
         }},
        {"middle's offsets",
         [&] {
             middle->Rect().SetOffsetMax({-50, -40});
         }},
        {"leaf's anchors",
         [&] {
             leaf->Rect().SetAnchors({0, 0}, {0, 0});
         }},
        {"leaf's local position",
         [&] {
             leaf->Rect().SetLocalPosition({5, 6, 0});
         }},
        {"middle moves to another parent", [&] { middle->SetParent(other, false); }},
        {"other's screen size", [&] { other->Rect().SetInsetAndSizeFromParentEdge(Edge::Left, 10, 250); }},
    };
    // The world matrix is read before each change so that there is a kept one to go stale. Without
    // that read, a matrix first built after the change would match even if nothing were ever
    // marked out of date.
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        (void)leaf->Rect().World();  // kept from before the change
        change();
        // The kept matrix is fetched first, before the chain of local matrices is walked.
        Mat4 kept = leaf->Rect().LocalToWorld(), expected = fresh(*leaf);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(kept.at(r, c), expected.at(r, c), kEps) << r << "," << c;
    }
}

TEST_F(RectTransformTest, SizeChangeNotifiesComponentsAndCascadesToStretchedChildren) {
    Object* parent = MakeParent();
    auto* parentCount = parent->AddComponent<CountSizeChanges>();
    Object* stretched = parent->CreateChild("Stretched");
    stretched->Rect().Stretch();
    // The counters are added after their object's anchors are set, so that setup is not counted.
    auto* stretchedCount = stretched->AddComponent<CountSizeChanges>();
    Object* grandchild = stretched->CreateChild("Grandchild");
    grandchild->Rect().SetAnchors({0, 0}, {0.5f, 1});
    auto* grandCount = grandchild->AddComponent<CountSizeChanges>();
    Object* fixed = parent->CreateChild("Fixed");
    auto* fixedCount = fixed->AddComponent<CountSizeChanges>();

    // One change at the top must give one notice per affected object, down through two levels of
    // stretched children.
    parent->Rect().SetSizeDelta({500, 200});
    EXPECT_EQ(parentCount->calls, 1);
    EXPECT_EQ(stretchedCount->calls, 1);
    EXPECT_EQ(grandCount->calls, 1);
    EXPECT_EQ(fixedCount->calls, 0);  // point anchors: its size does not depend on the parent
    // The anchors span half of the new width 500 and the full height 200, and the grandchild's
    // size delta of 100 x 100 is added to both.
    EXPECT_TRUE(Near(grandchild->Rect().Size(), (Vec2{250 + 100, 200 + 100})));

    parent->Rect().SetSizeDelta({500, 200});  // unchanged: no notice
    // A move leaves the size alone, so it must not send a notice either.
    parent->Rect().SetAnchoredPosition({7, 7});
    EXPECT_EQ(parentCount->calls, 1);
    EXPECT_EQ(grandCount->calls, 1);
}

}  // namespace
}  // namespace gf
