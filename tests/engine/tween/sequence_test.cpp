/*
 * Builds tween sequences on a test engine, plays them in fixed frames and compares start times,
 * lengths, values and callback counts with worked-out ones. Items are ordinary tweens that a
 * sequence takes over through Append, Join or Insert; from then on the sequence's clock drives
 * them, also backwards, and killing the sequence reaches them too. The playing tests build first,
 * then step the engine, then read the target or the records kept by callbacks, so each reading
 * belongs to the playing time summed up to that point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/tween/tweens.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

// Also serves as the tolerance for start and completion times, because both are only noticed at a
// frame.
constexpr double kDt = 0.05;

class SequenceTest : public test::EngineTest {
public:
    // The case builders reach the fixture through a SequenceTest reference and not through this,
    // so whatever they call has to be public.
    Engine& GetEngine() { return *engine; }
    Object* box = Create("Box");
    std::vector<double> starts;  // engine time of each tracked item's start
    std::vector<std::string> log;

    // A linear 0 -> 1 tween of a private value; its start time is recorded in slot `slot`.
    TweenHandle Item(float duration, std::size_t slot) {
        // New slots hold -1 until their item starts. The size therefore counts the items built,
        // and one that fails to start is caught by the lower bound on its time.
        if (starts.size() <= slot) starts.resize(slot + 1, -1);
        // Both accessors share ownership, so the value lives as long as the tween holds them, well
        // after this function has returned.
        auto value = std::make_shared<float>(0);
        auto t = Tweens::To<float>(
            *box, [value] { return *value; }, [value](const float& v) { *value = v; }, 1, duration);
        t->SetEase(Ease::Linear).OnStart([this, slot] { starts[slot] = engine->GetTime().ScaledTime(); });
        return t;
    }
    Handle<Sequence> NewSequence() { return Tweens::NewSequence(*engine); }
};

TEST_F(SequenceTest, ItemsStartWhereTheyAreInsertedAndTheSequenceLastsToTheLatestEnd) {
    struct Case {
        const char* name;
        // Fills an empty sequence; the slot numbers passed to Item index the expected starts
        // below.
        std::function<void(SequenceTest&, Sequence&)> build;
        // What Duration() reports: nested delays, loops and time scales count, but the root's own
        // delay and time scale do not. Two 1 s items at root scale 2 report 2 yet play for 1 s; a
        // root delay of 0.5 leaves 1 but plays for 1.5 s.
        double duration;
        std::vector<double> starts;
        double realLength;  // seconds the root sequence plays
    };
    const std::vector<Case> cases = {
        {"append append",
         [](SequenceTest& f, Sequence& s) { s.Append(f.Item(1, 0)).Append(f.Item(1, 1)); },
         2,
         {0, 1},
         2},
        {"append join",
         [](SequenceTest& f, Sequence& s) { s.Append(f.Item(1, 0)).Join(f.Item(0.5f, 1)); },
         1,
         {0, 0},
         1},
        {"insert then append",
         [](SequenceTest& f, Sequence& s) { s.Insert(0.5f, f.Item(1, 0)).Append(f.Item(1, 1)); },
         2.5,
         {0.5, 1.5},
         2.5},
        {"interval then append",
         [](SequenceTest& f, Sequence& s) { s.AppendInterval(0.5f).Append(f.Item(1, 0)); },
         1.5,
         {0.5},
         1.5},
        {"join after an interval starts at the interval",
         [](SequenceTest& f, Sequence& s) { s.Append(f.Item(1, 0)).AppendInterval(0.5f).Join(f.Item(1, 1)); },
         2,
         {0, 1},
         2},
        {"prepend interval shifts everything",
         [](SequenceTest& f, Sequence& s) {
             // Both items already sit at 0, so prepending has to move each of them to 0.5.
             s.Append(f.Item(1, 0)).Join(f.Item(0.5f, 1)).PrependInterval(0.5f);
         },
         1.5,
         {0.5, 0.5},
         1.5},
        {"a nested delay becomes a gap",
         [](SequenceTest& f, Sequence& s) { s.Append(f.Item(1, 0)->SetDelay(0.25f)); },
         1.25,
         {0.25},
         1.25},
        {"a nested time scale shortens the span",
         [](SequenceTest& f, Sequence& s) { s.Append(f.Item(1, 0)->SetTimeScale(2)).Append(f.Item(1, 1)); },
         1.5,
         {0, 0.5},
         1.5},
        {"nested loops lengthen the span",
         [](SequenceTest& f, Sequence& s) { s.Append(f.Item(0.5f, 0)->SetLoops(3)).Append(f.Item(1, 1)); },
         2.5,
         {0, 1.5},
         2.5},
        {"an endless nested loop counts once",
         [](SequenceTest& f, Sequence& s) { s.Append(f.Item(0.5f, 0)->SetLoops(-1)).Append(f.Item(1, 1)); },
         1.5,
         {0, 0.5},
         1.5},
        {"a nested sequence with its own time scale",
         [](SequenceTest& f, Sequence& s) {
             // Two 1 s items at scale 2 span 1 s of the outer sequence: the second starts at 0.5
             // and the outer item that follows at 1.
             auto inner = Tweens::NewSequence(f.GetEngine());
             inner->Append(f.Item(1, 0)).Append(f.Item(1, 1)).SetTimeScale(2);
             s.Append(inner).Append(f.Item(1, 2));
         },
         2,
         {0, 0.5, 1},
         2},
        {"the sequence's own time scale scales everything",
         [](SequenceTest& f, Sequence& s) { s.Append(f.Item(1, 0)).Append(f.Item(1, 1)).SetTimeScale(2); },
         2,
         {0, 0.5},
         1},
        {"an empty sequence completes at once", [](SequenceTest&, Sequence&) {}, 0, {}, 0},
        {"a sequence delay waits before everything",
         [](SequenceTest& f, Sequence& s) { s.Append(f.Item(1, 0)).Join(f.Item(1, 1)).SetDelay(0.5f); },
         1,
         {0.5, 0.5},
         1.5},
    };
    // The cases share one engine whose clock keeps running, so times are taken relative to
    // startedAt and the slots are emptied for each round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        starts.clear();
        double startedAt = engine->GetTime().ScaledTime();
        auto s = NewSequence();
        double completedAt = -1;
        // The callback refers to a local of this round, which is fine because the sequence has to
        // complete before the round ends.
        s->OnComplete([&] { completedAt = engine->GetTime().ScaledTime(); });
        c.build(*this, *s);
        EXPECT_NEAR(s->Duration(), c.duration, 1e-6);
        // Half a second beyond the expected end leaves room for a late completion to be recorded
        // and then fail the time check.
        StepSeconds(c.realLength + 0.5, kDt);
        // Has to stop the test on a mismatch, since the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(starts.size(), c.starts.size());
        for (std::size_t i = 0; i < starts.size(); ++i) {
            // An item starts in the first frame whose swept interval reaches its start.
            double at = starts[i] - startedAt;
            EXPECT_GE(at, c.starts[i] - 1e-6) << i;
            EXPECT_LT(at, c.starts[i] + kDt + 1e-6) << i;
        }
        EXPECT_NEAR(completedAt - startedAt, c.realLength, kDt + 1e-6);
        // Auto-kill is left on, so completing also ends the sequence.
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceTest, BoardIntroCellTweenWithSpeedLastsItsShare) {
    // A unit-length tween sped up by C x R lasts 1 / (C x R) inside the sequence.
    const int columns = 4, rows = 5;
    auto s = NewSequence();
    // The scale is 4 x 5 = 20, so the 1 s tween takes 0.05 s and the sequence lasts 0.35 s. The
    // length is known without playing a frame.
    s->Insert(0.3f, Item(1, 0)->SetTimeScale(columns * rows));
    EXPECT_NEAR(s->Duration(), 0.3 + 1.0 / (columns * rows), 1e-6);
}

TEST_F(SequenceTest, SequentialTweensOfOneValueChainTheirStartValues) {
    RectTransform& rect = box->Rect();
    auto s = NewSequence();
    // Both tweens are created while the scale is still 1. The second must read its start value
    // when its turn comes; read at creation, it would go from 1 to 1 and show no movement.
    s->Append(Tweens::Scale(rect, 2, 0.5f)).Append(Tweens::Scale(rect, 1, 0.5f));
    StepSeconds(0.5, kDt);
    EXPECT_NEAR(rect.LocalScale().x, 2, 1e-4f);
    StepSeconds(0.25, kDt);
    // Out-quad at half time has covered 1 - 0.5 x 0.5 = 0.75 of the way, and 2 - 0.75 = 1.25.
    EXPECT_NEAR(rect.LocalScale().x, 1.25f, 1e-3f);  // out-quad from 2 to 1 at half time
    // Brings the total to 1.05 s, just past the end, where the value must be exact and not merely
    // near.
    StepSeconds(0.3, kDt);
    EXPECT_EQ(rect.LocalScale().x, 1);
}

TEST_F(SequenceTest, CallbacksFireInTimelineOrderAndLoopsRestart) {
    auto s = NewSequence();
    RectTransform& rect = box->Rect();
    auto move = Tweens::MoveLocalX(rect, 10, 0.4f);
    move->SetEase(Ease::Linear).OnStart([this] { log.push_back("move start"); }).OnComplete([this] {
        log.push_back("move complete");
    });
    // The timeline is 0.4 s long: one callback before the move at 0, one inside it at 0.2 and one
    // after it at 0.4, played twice.
    s->AppendCallback([this] { log.push_back("at 0"); })
        .Append(move)
        .InsertCallback(0.2f, [this] { log.push_back("at 0.2"); })
        .AppendCallback([this] { log.push_back("at end"); })
        .SetLoops(2);
    s->OnStepComplete([this] { log.push_back("loop"); }).OnComplete([this] { log.push_back("complete"); });
    // 0.3 s of the 0.4 s linear move gives 10 x 0.75 = 7.5.
    StepSeconds(0.3, 0.1);
    EXPECT_EQ(rect.LocalPosition().x, 7.5f);
    // At 0.5 s in total the second loop is 0.1 s old, a quarter of the move, hence 2.5.
    StepSeconds(0.2, 0.1);  // crosses the loop boundary: the move restarts from its start value
    EXPECT_NEAR(rect.LocalPosition().x, 2.5f, 1e-4f);
    StepSeconds(0.5, 0.1);
    const std::vector<std::string> loop = {"at 0", "move start", "at 0.2", "move complete", "at end"};
    std::vector<std::string> expected = loop;
    expected.push_back("loop");
    // The second round has no "move start": an item's OnStart fires once, while its OnComplete
    // fires again in every loop of the sequence. "loop" comes before "complete" at the very end.
    expected.insert(expected.end(), {"at 0", "at 0.2", "move complete", "at end", "loop", "complete"});
    EXPECT_EQ(log, expected);
    EXPECT_EQ(rect.LocalPosition().x, 10);
}

TEST_F(SequenceTest, BackwardsPlayRewindsEveryItemInReverseOrder) {
    RectTransform& rect = box->Rect();
    auto s = NewSequence();
    // Without auto-kill the sequence outlives its completion and can be played backwards
    // afterwards.
    s->Append(Tweens::MoveLocalX(rect, 10, 0.5f))
        .Append(Tweens::MoveLocalX(rect, 20, 0.5f))
        .SetAutoKill(false);
    int rewinds = 0, completes = 0;
    s->OnRewind([&] { ++rewinds; }).OnComplete([&] { ++completes; });
    StepSeconds(1.2, kDt);
    EXPECT_EQ(rect.LocalPosition().x, 20);
    EXPECT_TRUE(s.IsComplete());
    s->PlayBackwards();
    // The forward run went on to 1.2 s, but the position stops at the end, 1.0. Half a second back
    // therefore lands on the seam between the two moves, at 10.
    StepSeconds(0.5, kDt);
    EXPECT_NEAR(rect.LocalPosition().x, 10, 1e-3f);
    // Overshoots the start by 0.2 s; the position stops at 0 and the rewind is reported once.
    StepSeconds(0.7, kDt);
    EXPECT_EQ(rect.LocalPosition().x, 0);
    EXPECT_EQ(rewinds, 1);
    EXPECT_EQ(completes, 1);
    // Reaching the start only pauses the sequence, so it could be played again.
    EXPECT_TRUE(s.IsActive());
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(SequenceTest, NestedSequencesPlayBackwardsToTheirStart) {
    RectTransform& rect = box->Rect();
    Object* other = Create("Other");
    auto inner = NewSequence();
    inner->Append(Tweens::MoveLocalX(rect, 10, 0.5f))
        .Append(Tweens::MoveLocalY(rect, 5, 0.5f))
        .SetTimeScale(2);
    auto outer = NewSequence();
    // The inner sequence holds 1 s of moves at scale 2, so it spans 0.25 to 0.75. Join starts the
    // scale together with it, from 0.25 to 1.25, and that sets the outer length.
    outer->AppendInterval(0.25f).Append(inner).Join(Tweens::Scale(other->Rect(), 3, 1));
    outer->SetAutoKill(false);
    StepSeconds(1.5, kDt);
    EXPECT_EQ(rect.LocalPosition(), (Vec3{10, 5, 0}));
    EXPECT_EQ(other->Rect().LocalScale().x, 3);
    outer->PlayBackwards();
    // Going back from 1.25 reaches 0.75, where the inner moves are only about to be undone while
    // the scale is already halfway back.
    StepSeconds(0.5, kDt);
    EXPECT_EQ(rect.LocalPosition(), (Vec3{10, 5, 0}));  // the inner sequence ended at 1.25 of 1.25
    EXPECT_LT(other->Rect().LocalScale().x, 3);
    StepSeconds(1, kDt);
    EXPECT_EQ(rect.LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(other->Rect().LocalScale().x, 1);
    // The capture must exist before the append whose message it looks for. That append is refused
    // because inner already belongs to outer.
    LogCapture capture;
    Tweens::NewSequence(*engine)->Append(inner);
    EXPECT_TRUE(capture.Contains("one sequence only"));
}

TEST_F(SequenceTest, KillWithOrWithoutCompletingReachesNestedItems) {
    for (bool complete : {false, true}) {
        RectTransform& rect = box->Rect();
        // Both rounds move the same box, so the second must not begin where the first one left it.
        rect.SetLocalPosition({});
        int itemCompletes = 0, completes = 0, kills = 0;
        auto move = Tweens::MoveLocalX(rect, 10, 1);
        move->OnComplete([&] { ++itemCompletes; });
        auto s = NewSequence();
        // The callback sits at 1 s and the kill comes at 0.5 s, so it can only run if the kill
        // completes the timeline first.
        s->Append(move).AppendCallback([&] { ++completes; });
        s->OnKill([&] { ++kills; });
        StepSeconds(0.5, kDt);
        s.Kill(complete);
        EXPECT_EQ(itemCompletes, complete ? 1 : 0);
        EXPECT_EQ(completes, complete ? 1 : 0);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(move.IsActive());
        // Without completing, the move stays where it was at half time, short of 10.
        EXPECT_EQ(rect.LocalPosition().x == 10, complete);
    }
}

TEST_F(SequenceTest, DestroyedItemTargetIsSkippedAndTheSequenceGoesOn) {
    Object* doomed = Create("Doomed");
    auto s = NewSequence();
    bool done = false;
    s->Append(Tweens::Scale(doomed->Rect(), 3, 1)).Append(Tweens::Scale(box->Rect(), 2, 0.5f));
    s->OnComplete([&] { done = true; });
    StepSeconds(0.2, kDt);
    doomed->Destroy();
    // 1.7 s in total covers the full 1.5 s timeline, so the second item has its whole turn even if
    // the lost item's time is still played out.
    StepSeconds(1.5, kDt);
    EXPECT_TRUE(done);
    EXPECT_EQ(box->Rect().LocalScale().x, 2);
}

TEST_F(SequenceTest, SequenceWithADeadTargetIsKilledAndIgnoresItsItems) {
    Object* owner = Create("Owner");
    auto s = NewSequence();
    // The sequence's own target is the owner, while its item scales the box, which stays alive.
    // Only the owner's end can stop the scaling.
    s->Append(Tweens::Scale(box->Rect(), 3, 1)).SetTarget(*owner);
    StepSeconds(0.2, kDt);
    owner->Destroy();
    Step(1, kDt);  // destroys run at the end of the frame
    // Taken after the sequence has died but well before the 1 s tween would have finished, so any
    // further playing would change it.
    float scale = box->Rect().LocalScale().x;
    StepSeconds(1, kDt);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(box->Rect().LocalScale().x, scale);
}

// The found-word bar copy: puffs in after a delay at its own speed, then waits again and plays
// backwards at another speed; back at its start it is stopped and destroyed.
TEST_F(SequenceTest, PuffInThenBackwardsWithNewDelayAndSpeed) {
    Object* copy = Create("Bar copy");
    // Tells whether the object still exists, which the raw pointer cannot.
    Ref<Object> alive(copy);
    RectTransform& rect = copy->Rect();
    rect.SetLocalScale(1);
    auto puff = NewSequence();
    // Delay 0.2, then 1 s of tween at scale 2 takes 0.5 s: complete at 0.7. Auto-kill must be off,
    // or the sequence would be gone before it could turn round.
    puff->SetAutoKill(false).SetDelay(0.2f).SetTimeScale(1 / 0.5f).Append(
        Tweens::Scale(rect, 2, 1)->SetEase(Ease::Linear));
    int rewinds = 0;
    puff->OnComplete([puff]() mutable {
        // Scale 4 makes the way back last 0.25 s, after a fresh wait of 0.3 s.
        puff->SetDelay(0.3f).SetTimeScale(1 / 0.25f);
        puff->PlayBackwards();
    });
    // Runs inside the sequence's own update, so both the kill and the destroy have to work from
    // within a callback.
    puff->OnRewind([&rewinds, copy, puff]() mutable {
        ++rewinds;
        puff.Kill();
        copy->Destroy();
    });
    StepSeconds(0.2, kDt);
    EXPECT_EQ(rect.LocalScale().x, 1);
    // 0.25 s at scale 2 is half the tween, so the scale is 1.5.
    StepSeconds(0.25, kDt);
    EXPECT_NEAR(rect.LocalScale().x, 1.5f, 1e-4f);
    StepSeconds(0.25, kDt);  // complete at 0.7 s
    EXPECT_EQ(rect.LocalScale().x, 2);
    StepSeconds(0.3, kDt);  // the new delay
    EXPECT_EQ(rect.LocalScale().x, 2);
    // 0.15 s at scale 4 takes 0.6 off the way, leaving 0.4 and a scale of 1.4.
    StepSeconds(0.15, kDt);
    EXPECT_NEAR(rect.LocalScale().x, 1.4f, 1e-4f);
    EXPECT_TRUE(alive);
    // Only 0.1 s of the way back is left, so the start is reached in this stretch and the rewind
    // callback ends both the sequence and the copy.
    StepSeconds(0.2, kDt);
    EXPECT_EQ(rewinds, 1);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(puff.IsActive());
}

}  // namespace
}  // namespace gf
