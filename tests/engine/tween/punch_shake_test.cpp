/*
 * Checks punch and shake tweens at two levels: the lists of segments they are built from, and the
 * values a transform takes while an engine steps through them. A segment holds an offset from the
 * starting value, a length in time and an ease. The lengths must add up to the duration and the
 * last offset must be zero, which is what brings the transform back to where it began. Shakes also
 * draw random numbers, so their tests fix a seed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/tweens.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

class PunchShakeTest : public test::EngineTest {
protected:
    Object* box = Create("Box");
    // Bound from box, so it must stay declared after it: members are initialised in order of
    // declaration. Both need the base fixture's Create() to work before the test body runs.
    RectTransform& rect = box->Rect();
};

double TotalLength(const std::vector<PathTween::Segment>& segments) {
    double total = 0;
    for (auto& s : segments) total += s.length;
    return total;
}

TEST(PunchSegmentsTest, SwingsDecayAndEndAtTheStart) {
    struct Case {
        Vec3 punch;
        float duration;
        int vibrato;
        float elasticity;
        int segments;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f}, 1, 10, 1, 10}, {{1.2f, 1.2f, 1.2f}, 0.2f, 0, 0, 2},
        {{2, 2, 2}, 0.5f, 0, 1, 2},         {{0.2f, 0.2f, 0.2f}, 0.2f, 10, 1, 2},
        {{0, 30, 0}, 0.8f, 5, 0, 4},        {{0, 0, 45}, 1, 7, 0.5f, 7},
    };
    // The expected count is vibrato * duration, but at least 2: a swing out and one back. So 5
    // over 0.8 seconds gives 4, while 0 over 0.5 seconds still gives 2.
    for (const Case& c : cases) {
        auto segments = Tweens::PunchSegments(c.punch, c.duration, c.vibrato, c.elasticity);
        ASSERT_EQ(static_cast<int>(segments.size()), c.segments);
        EXPECT_NEAR(TotalLength(segments), c.duration, 1e-6);
        EXPECT_EQ(segments.front().offset, c.punch);
        EXPECT_EQ(segments.back().offset, Vec3{});
        float strength = c.punch.Length();
        for (std::size_t i = 1; i < segments.size(); ++i) {
            EXPECT_GT(segments[i].length, segments[i - 1].length);  // later swings take longer
            EXPECT_LE(segments[i].offset.Length(), strength + 1e-5f);
            EXPECT_EQ(segments[i].ease, Ease::OutQuad);
            // Odd segments are the back-swings. The last segment is left out because it has to
            // return to zero whatever the elasticity, so lists of two skip this check.
            if (i % 2 == 1 && i + 1 < segments.size()) {
                // Back-swings point away from the punch, as far as the elasticity allows.
                float along = segments[i].offset.x * c.punch.x + segments[i].offset.y * c.punch.y +
                              segments[i].offset.z * c.punch.z;
                // A dot product of zero or less means the offset does not point along the punch;
                // with no elasticity it stops at the start itself.
                EXPECT_LE(along, 1e-6f);
                if (c.elasticity == 0) {
                    EXPECT_EQ(segments[i].offset, Vec3{});
                }
            }
        }
    }
}

TEST_F(PunchShakeTest, PunchesEndExactlyWhereTheyBeganAndStayWithinStrength) {
    rect.SetLocalScale({1, 1, 1});
    rect.SetLocalPosition({10, 20, 0});
    rect.SetLocalEulerAngles({0, 0, 30});
    int completes = 0;
    // Three tweens run at once on one transform, each on its own property, so none may disturb
    // another's starting value.
    Tweens::PunchScale(rect, {0.5f, 0.5f, 0.5f}, 1, 10, 1)->OnComplete([&] { ++completes; });
    Tweens::PunchPosition(rect, {0, 30, 0}, 0.7f, 6, 0.5f)->OnComplete([&] { ++completes; });
    Tweens::PunchRotation(rect, {0, 0, 15}, 0.5f)->OnComplete([&] { ++completes; });
    // Must outlast the longest punch, one second, because completions and final values are checked
    // right after the loop.
    for (int i = 0; i < 70; ++i) {
        Step();
        EXPECT_LE(std::fabs(rect.LocalScale().x - 1), 0.5f + 1e-4f);
        EXPECT_LE(std::fabs(rect.LocalPosition().y - 20), 30 + 1e-4f);
        EXPECT_LE(std::fabs(rect.LocalEulerAngles().z - 30), 15 + 1e-4f);
        // The position punch has no x part, so x must not drift even by rounding.
        EXPECT_EQ(rect.LocalPosition().x, 10);
    }
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(rect.LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(rect.LocalPosition(), (Vec3{10, 20, 0}));
    EXPECT_EQ(rect.LocalEulerAngles(), (Vec3{0, 0, 30}));
}

TEST_F(PunchShakeTest, PunchInsideASequenceStartsFromTheValueItFinds) {
    auto s = Tweens::NewSequence(*engine);
    // The scale has reached 2 when the punch begins. Had the punch kept the value from when it was
    // created, it would not end at 2. Both parts take 0.7 seconds, so one second finishes them.
    s->Append(Tweens::Scale(rect, 2, 0.2f)).Append(Tweens::PunchScale(rect, {2, 2, 2}, 0.5f, 0, 1));
    StepSeconds(1);
    EXPECT_EQ(rect.LocalScale(), (Vec3{2, 2, 2}));
}

TEST_F(PunchShakeTest, ShakeSegmentsFollowTheirSettings) {
    struct Case {
        float duration;
        Vec3 strength;
        bool perAxis;
        int vibrato;
        float randomness;
        bool fadeOut;
        bool rotation;
    };
    const Case cases[] = {
        {0.2f, {25, 25, 0}, true, 10, 90, true, false},   {0.5f, {10, 10, 0}, false, 20, 0, false, false},
        {0.45f, {45, 45, 0}, false, 10, 90, true, false}, {1, {0, 0, 2.4f}, true, 10, 90, true, true},
        {0.3f, {40, 5, 0}, true, 30, 45, false, false},
    };
    for (const Case& c : cases) {
        // Seeded afresh for each case, so no case depends on how many numbers earlier ones drew.
        Random random(7);
        auto segments = Tweens::ShakeSegments(random, c.duration, c.strength, c.perAxis, c.vibrato,
                                              c.randomness, c.fadeOut, c.rotation);
        // The product is cut to a whole number: 10 * 0.45 = 4.5 gives 4 segments.
        int n = std::max(2, static_cast<int>(c.vibrato * c.duration));
        ASSERT_EQ(static_cast<int>(segments.size()), n);
        EXPECT_NEAR(TotalLength(segments), c.duration, 1e-6);
        EXPECT_EQ(segments.back().offset, Vec3{});
        // Without separate axes only strength.x counts, as the radius of the shake.
        float magnitude = c.perAxis ? c.strength.Length() : c.strength.x;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const Vec3& o = segments[i].offset;
            EXPECT_EQ(segments[i].ease, Ease::Linear);
            if (!c.fadeOut) {
                EXPECT_NEAR(segments[i].length, c.duration / n, 1e-9);
            }
            if (c.perAxis) {
                EXPECT_LE(std::fabs(o.x), c.strength.x + 1e-5f);
                EXPECT_LE(std::fabs(o.y), c.strength.y + 1e-5f);
                EXPECT_LE(std::fabs(o.z), c.strength.z + 1e-5f);
            }
            if (!c.rotation) {
                EXPECT_EQ(o.z, 0);
            }
            if (c.fadeOut) {
                // The limit falls in equal steps: with strength 45 and 4 segments it is 45, 33.75,
                // 22.5 and 11.25.
                EXPECT_LE(o.Length(), magnitude * (n - static_cast<float>(i)) / n + 1e-4f);
            }
            if (c.randomness == 0 && i + 1 < segments.size()) {
                // Back and forth along one axis: every offset is parallel to the first.
                const Vec3& f = segments[0].offset;
                // The cross product of two parallel vectors in the plane is zero, whichever way
                // each points.
                EXPECT_NEAR(o.x * f.y - o.y * f.x, 0, 1e-2f);
            }
        }
    }
}

TEST_F(PunchShakeTest, ShakesEndAtTheStartAndRepeatWithTheSameSeed) {
    auto run = [](std::uint64_t seed) {
        // Each run gets its own engine, so the seed alone decides the path.
        auto e = test::MakeTestEngine(seed);
        Object* o = e->ActiveScene().CreateObject("O");
        RectTransform& r = o->Rect();
        r.SetLocalPosition({100.25f, 50, 3});
        std::vector<Vec3> path;
        Tweens::ShakePosition(r, 0.5f, Vec3{25, 25, 0}, 10, 90, false, true);
        // 40 frames of 1/60 second last about 0.67 seconds, enough to finish the half-second shake
        // and record it at rest.
        for (int i = 0; i < 40; ++i) {
            e->Frame(1.0 / 60);
            Vec3 p = r.LocalPosition();
            EXPECT_LE(std::fabs(p.x - 100.25f), 25 + 1e-3f);
            EXPECT_LE(std::fabs(p.y - 50), 25 + 1e-3f);
            EXPECT_EQ(p.z, 3);
            path.push_back(p);
        }
        EXPECT_EQ(r.LocalPosition(), (Vec3{100.25f, 50, 3}));
        return path;
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

TEST_F(PunchShakeTest, SnappingRoundsHalvesToEvenAndRotationShakesStayOnTheirAxis) {
    rect.SetLocalPosition({0.5f, 0, 0});
    Tweens::ShakePosition(rect, 0.3f, 12.0f, 10, 90, true, false);
    rect.SetLocalEulerAngles({0, 0, 0});
    for (int i = 0; i < 25; ++i) {
        Step();
        Vec3 p = rect.LocalPosition();
        // Whole numbers are required on every step, not just at the end, so snapping applies to
        // in-between values too.
        EXPECT_EQ(p.x, std::nearbyint(p.x));
        EXPECT_EQ(p.y, std::nearbyint(p.y));
    }
    // Snapping also applies to the final value, so this shake does not return to 0.5. A start of
    // 1.5 would round to 2.
    EXPECT_EQ(rect.LocalPosition().x, 0);  // 0.5 snaps to the even neighbour

    Tweens::ShakeRotation(rect, 1, {0, 0, 2.4f}, 10, 90, true);
    float largest = 0;
    for (int i = 0; i < 70; ++i) {
        Step();
        Vec3 a = rect.LocalEulerAngles();
        EXPECT_EQ(a.x, 0);
        EXPECT_EQ(a.y, 0);
        EXPECT_LE(std::fabs(a.z), 2.4f + 1e-4f);
        largest = std::max(largest, std::fabs(a.z));
    }
    // Without this, a shake that never moved would pass every limit above.
    EXPECT_GT(largest, 0.5f);
    EXPECT_EQ(rect.LocalEulerAngles(), Vec3{});
}

}  // namespace
}  // namespace gf
