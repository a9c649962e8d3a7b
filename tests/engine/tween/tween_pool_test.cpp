#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/tween_pool.h"
#include "engine/tween/tweens.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

class TweenPoolTest : public test::EngineTest {
protected:
    Object* box = Create("Box");
    RectTransform& rect = box->Rect();
    TweenPool& Pool() { return *TweenManager::Of(*engine).Pool(); }

    // A swell and a move inside a sequence, and a punch beside it, as the idle nudge plays them.
    Handle<Sequence> Nudge() {
        auto sequence = Tweens::NewSequence(*engine);
        sequence->SetTarget(*box);
        sequence->Insert(0, Tweens::Scale(rect, 1.5f, 0.25f));
        sequence->Insert(0, Tweens::MoveLocalBy(rect, {10, 0, 0}, 0.25f));
        sequence->Insert(0.25f, Tweens::Scale(rect, 1.0f, 0.25f));
        sequence->Insert(0.25f, Tweens::MoveLocalBy(rect, {-10, 0, 0}, 0.25f));
        Tweens::PunchScale(rect, {0.2f, 0.2f, 0.2f}, 0.2f, 0, 0);
        return sequence;
    }
    // Plays a nudge to its end and gives the scale it showed a quarter of the way in.
    Vec3 PlayNudge() {
        Nudge();
        Step(4);
        Vec3 early = rect.LocalScale();
        StepSeconds(0.6);
        return early;
    }
};

TEST_F(TweenPoolTest, ReplayingAnAnimationTakesBackTheMemoryOfTheLastOneAndMovesTheSame) {
    Vec3 first = PlayNudge();
    EXPECT_EQ(TweenManager::Of(*engine).ActiveCount(), 0u);
    EXPECT_GT(Pool().FreeBlocks(), 0u);
    std::size_t made = Pool().BlocksMade();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(PlayNudge(), first) << round;
        EXPECT_EQ(rect.LocalScale(), Vec3(1, 1, 1));
        EXPECT_EQ(rect.LocalPosition().x, 0.0f);
    }
    EXPECT_EQ(Pool().BlocksMade(), made);
}

TEST_F(TweenPoolTest, AHandleThatOutlivesItsEngineStillFreesItsTween) {
    auto other = test::MakeTestEngine();
    Object* target = other->ActiveScene().CreateObject("Target");
    Handle<Sequence> kept = Tweens::NewSequence(*other);
    kept->Insert(0, Tweens::Scale(target->Rect(), 2.0f, 1.0f));
    other->Frame(1.0 / 60);
    other.reset();
    EXPECT_FALSE(kept->IsActive());
    kept.Reset();  // the pool went with the engine's last tween: the sanitizers see any misuse
}

TEST(TweenPoolLists, SizesShareListsByRoundedSizeAndEachListIsBounded) {
    TweenPool pool;
    void* a = pool.Allocate(40);
    pool.Deallocate(a, 40);
    EXPECT_EQ(pool.Allocate(48), a);  // 40 and 48 bytes round to one size
    void* b = pool.Allocate(56);      // another size takes a block of its own
    EXPECT_NE(b, a);
    EXPECT_EQ(pool.BlocksMade(), 2u);
    pool.Deallocate(a, 48);
    pool.Deallocate(b, 56);
    EXPECT_EQ(pool.FreeBlocks(), 2u);

    // After a burst, one size keeps a bounded number of blocks; the rest go back to the heap.
    std::vector<void*> burst;
    for (std::size_t i = 0; i < TweenPool::kMaxFreePerSize + 10; ++i) burst.push_back(pool.Allocate(200));
    for (void* p : burst) pool.Deallocate(p, 200);
    EXPECT_EQ(pool.FreeBlocks(), 2u + TweenPool::kMaxFreePerSize);
}

}  // namespace
}  // namespace gf
