/*
 * Plays single tweens on a test engine and checks the values they set, the order and number of
 * their callbacks, and what is left of them after completion, a kill or the loss of their target.
 * A factory in Tweens gives a handle, settings are chained on it, and stepping the engine lets the
 * manager advance the tween. A completed tween dies unless auto-kill is turned off, and its handle
 * stays usable as a harmless dead one. The last test waits for tweens from a routine, which learns
 * whether they completed or were killed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/log/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

class TweenTest : public test::EngineTest {
protected:
    Object* box = Create("Box");
    RectTransform& rect = box->Rect();
    std::vector<std::string> log;

    // Writes one word per callback into the shared log, so a test can compare the whole order or
    // count a single kind. Tests with several phases clear the log between them.
    void Record(Tween& t) {
        t.OnStart([this] { log.push_back("start"); })
            .OnUpdate([this] { log.push_back("update"); })
            .OnStepComplete([this] { log.push_back("step"); })
            .OnRewind([this] { log.push_back("rewind"); })
            .OnComplete([this] { log.push_back("complete"); })
            .OnKill([this] { log.push_back("kill"); });
    }
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(log.begin(), log.end(), what));
    }
};

TEST(EaseTest, EndsAndMiddles) {
    struct Case {
        Ease ease;
        float half;
    };
    // The halves follow from the curves: InCubic gives 0.5 x 0.5 x 0.5 = 0.125 and OutCubic
    // mirrors it as 1 - 0.125 = 0.875.
    const Case cases[] = {{Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},   {Ease::OutQuad, 0.75f},
                          {Ease::InOutQuad, 0.5f},  {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f},
                          {Ease::InOutCubic, 0.5f}, {Ease::InOutSine, 0.5f}};
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5f) << static_cast<int>(c.ease);
    // The ends must be exact, including for the curves that overshoot or bounce on the way,
    // because a finished tween is expected to sit exactly on its end value.
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InBack, Ease::OutBack, Ease::InOutBack, Ease::OutElastic,
                   Ease::OutBounce, Ease::InSine, Ease::OutSine, Ease::InOutSine}) {
        EXPECT_EQ(EaseValue(e, 0), 0.0f);
        EXPECT_EQ(EaseValue(e, 1), 1.0f);
    }
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);  // overshoots on purpose
}

// No ease is set, so half time must show 1 - 0.5 x 0.5 = 0.75 of the way from 0 to 1.
TEST_F(TweenTest, DefaultEaseIsOutQuadAtHalfTime) {
    rect.SetLocalScale(0);
    auto t = Tweens::Scale(rect, 1, 1);
    StepSeconds(0.5);
    EXPECT_NEAR(rect.LocalScale().x, 0.75f, 1e-4f);
    EXPECT_EQ(t->GetEase(), Ease::OutQuad);
    StepSeconds(0.5);
    EXPECT_EQ(rect.LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_FALSE(t.IsActive());  // auto-killed
}

TEST_F(TweenTest, CallbacksRunInOrderOncePerMoment) {
    // Two loops of 0.2 s in frames of 0.1 s put the loop boundary exactly on the second frame and
    // the end on the fourth.
    auto t = Tweens::MoveLocalX(rect, 10, 0.2f);
    t->SetLoops(2);
    Record(*t);
    Step(1, 0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update"}));
    log.clear();
    // The frame at 0.2 reports "step" and then "update", the one at 0.3 only "update", and the one
    // at 0.4 "update" followed by "step", "complete" and "kill".
    Step(3, 0.1);
    // A loop that ends inside an update is reported before the update of the new loop.
    EXPECT_EQ(log,
              (std::vector<std::string>{"step", "update", "update", "update", "step", "complete", "kill"}));
}

// With no length there is no moment between start and end, so the whole life of the tween has to
// fit into one frame.
TEST_F(TweenTest, ZeroLengthTweenCompletesInItsFirstUpdateWithEachCallbackOnce) {
    auto t = Tweens::MoveLocalX(rect, 7, 0);
    Record(*t);
    Step();
    EXPECT_EQ(rect.LocalPosition().x, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "step", "complete", "kill"}));
    // The tween is dead by now; further frames must add nothing to the five entries.
    Step(3);
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
    for (bool complete : {false, true}) {
        log.clear();
        // Both rounds share the box and the log, so each begins by resetting them.
        rect.SetLocalPosition({0, 0, 0});
        auto t = Tweens::MoveLocalX(rect, 10, 1);
        t->SetEase(Ease::Linear);
        Record(*t);
        StepSeconds(0.5);
        t.Kill(complete);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(Count("complete"), complete ? 1 : 0);
        EXPECT_EQ(Count("kill"), 1);
        // The linear tween is halfway at 0.5 s, so a plain kill leaves 5, while completing jumps
        // to 10 first.
        EXPECT_NEAR(rect.LocalPosition().x, complete ? 10 : 5, 1e-3f);
        // Runs past the time at which the tween would have ended, to show that a killed tween no
        // longer moves its target.
        Step(60);
        EXPECT_NEAR(rect.LocalPosition().x, complete ? 10 : 5, 1e-3f);
        t.Kill(true);  // killed handles ignore every call
        t->Restart();
        Step();
        EXPECT_EQ(Count("kill"), 1);
    }
}

TEST_F(TweenTest, EmptyHandleIsHarmless) {
    TweenHandle none;
    // Calls through an empty handle can even be chained; the callback would fail the test if it
    // were ever run.
    none->SetDelay(1).OnComplete([] { FAIL(); });
    none->Restart();
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
    Step();
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutTouchingIt) {
    Object* child = Create("Child", box);
    auto* image = child->AddComponent<Image>();
    auto move = Tweens::MoveLocalX(child->Rect(), 10, 1);
    // This tween targets a component and the other one a transform; both belong to the child and
    // must end with it.
    auto fade = Tweens::Fade(*image, 0, 1);
    Record(*fade);
    Step(5);
    box->Destroy();  // the child goes with its parent
    // Destroys run at the end of a frame, so the tweens are only looked at after that has
    // happened.
    Step(2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    // Losing the target is a kill without completing.
    EXPECT_EQ(Count("complete"), 0);
    EXPECT_EQ(TweenManager::Of(*engine).ActiveCount(), 0u);
    fade.Kill(true);  // still safe
}

TEST_F(TweenTest, RotationShortestOrWholeWay) {
    struct Case {
        RotateMode mode;
        float end;
    };
    // From 0 to 359 the short way is one degree backwards, so the angle ends at -1 and passes -0.5
    // at half time. The whole way passes 179.5. The angle is read back as set, not wrapped into 0
    // to 360.
    for (const Case& c : {Case{RotateMode::Shortest, -1}, Case{RotateMode::WholeWay, 359}}) {
        rect.SetLocalEulerAngles({0, 0, 0});
        auto t = Tweens::RotateLocal(rect, {0, 0, 359}, 1, c.mode);
        t->SetEase(Ease::Linear);
        StepSeconds(0.5);
        EXPECT_NEAR(rect.LocalEulerAngles().z, c.end / 2, 0.05f);
        StepSeconds(0.5);
        EXPECT_NEAR(rect.LocalEulerAngles().z, c.end, 1e-3f);
    }
}

TEST_F(TweenTest, DelayTimeScaleAndLoops) {
    struct Case {
        float delay, timeScale;
        int loops;
        // The delay is not sped up by the tween's time scale: 0.5 s of delay plus 1 s at scale 2
        // gives 0.5 + 0.5 = 1.0.
        double completesAt;  // seconds after creation; < 0: never
        int steps;
    };
    // A loop count of 0 plays once, like 1, and -1 repeats without end.
    const Case cases[] = {
        {0, 1, 1, 1.0, 1}, {0.5f, 1, 1, 1.5, 1}, {0.5f, 2, 1, 1.0, 1},
        {0, 1, 3, 3.0, 3}, {0, 1, 0, 1.0, 1},    {0, 4, -1, -1, 0},
    };
    for (const Case& c : cases) {
        // A fresh engine for each case lets the clock reading at completion be compared directly
        // with completesAt.
        auto engineForCase = test::MakeTestEngine();
        Object* o = engineForCase->ActiveScene().CreateObject("O");
        auto t = Tweens::MoveLocalX(o->Rect(), 1, 1);
        t->SetDelay(c.delay).SetTimeScale(c.timeScale).SetLoops(c.loops);
        int steps = 0, completes = 0, starts = 0;
        double completedAt = -1;
        t->OnStepComplete([&] { ++steps; }).OnStart([&] { ++starts; }).OnComplete([&] {
            ++completes;
            completedAt = engineForCase->GetTime().ScaledTime();
        });
        // 4 s covers the longest finite case, 3 s. The endless one at scale 4 gets through about
        // 16 loops, comfortably more than the 10 asked for.
        for (int i = 0; i < 40; ++i) engineForCase->Frame(0.1);
        EXPECT_EQ(starts, 1);
        if (c.completesAt < 0) {
            EXPECT_EQ(completes, 0);
            EXPECT_GT(steps, 10);
        } else {
            EXPECT_EQ(completes, 1);
            EXPECT_NEAR(completedAt, c.completesAt, 1e-4) << c.delay << " " << c.timeScale << " " << c.loops;
            EXPECT_EQ(steps, c.steps);
        }
    }
}

TEST_F(TweenTest, PlayedBackwardsAfterCompletingRewindsWithoutDying) {
    auto t = Tweens::MoveLocalX(rect, 10, 0.5f);
    // Keeps the completed tween alive so that it can be turned round and later restarted.
    t->SetAutoKill(false);
    Record(*t);
    StepSeconds(0.6);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());
    t->SetDelay(0.2f).PlayBackwards();
    StepSeconds(0.15);
    EXPECT_EQ(rect.LocalPosition().x, 10);  // waits its new delay first
    // 0.85 s since turning round exceeds the 0.2 s delay plus the 0.5 s way back.
    StepSeconds(0.7);
    EXPECT_EQ(rect.LocalPosition().x, 0);
    EXPECT_EQ(Count("rewind"), 1);
    EXPECT_EQ(Count("complete"), 1);
    // Arriving at the start stops the tween but does not kill it, so Restart below still works.
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t->Restart();
    // Long enough for the 0.2 s delay and the 0.5 s move together.
    StepSeconds(0.9);
    EXPECT_EQ(rect.LocalPosition().x, 10);
    EXPECT_EQ(Count("complete"), 2);
}

TEST_F(TweenTest, PlayingBackwardsBeforeTheStartStopsAtOnce) {
    auto t = Tweens::MoveLocalX(rect, 10, 0.5f);
    Record(*t);
    // Nothing has been played yet, so there is no way to go back: the tween stops without a start,
    // an update or a rewind being reported.
    t->PlayBackwards();
    Step(3);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, RelativeFromAndBlendableMoves) {
    rect.SetLocalPosition({5, 0, 0});
    // The offset is added to the position found at the start: 5 + 10 = 15.
    Tweens::MoveLocalBy(rect, {10, 0, 0}, 0.5f);
    StepSeconds(0.6);
    EXPECT_EQ(rect.LocalPosition(), (Vec3{15, 0, 0}));

    auto from = Tweens::Scale(rect, 0, 0.5f);
    // SetFrom swaps the ends: the given 0 becomes the start, and the scale the box had, 1, becomes
    // the goal.
    from->SetEase(Ease::OutQuad).SetFrom();
    // A frame of no length lets the tween apply its start value without moving on.
    Step(1, 0.0);
    EXPECT_EQ(rect.LocalScale().x, 0);  // jumps to the given value at once
    StepSeconds(0.6);
    EXPECT_EQ(rect.LocalScale().x, 1);

    // Two blendable moves and a plain relative move running together all add up.
    Tweens::BlendableMoveLocalBy(rect, {0, 4, 0}, 0.5f);
    Tweens::BlendableMoveLocalBy(rect, {0, 6, 0}, 0.3f)->SetEase(Ease::Linear);
    Tweens::BlendableMoveLocalBy(rect, {2, 0, 0}, 0.4f);
    StepSeconds(0.6);
    // x gains 2 on top of 15, and y gets 4 + 6. The moves differ in length and ease, so each must
    // add only its own change instead of writing a whole position.
    EXPECT_NEAR(rect.LocalPosition().x, 17, 1e-4f);
    EXPECT_NEAR(rect.LocalPosition().y, 10, 1e-4f);
}

TEST_F(TweenTest, ColourAlphaAndFontFactoriesReachTheirEnds) {
    auto* image = box->AddComponent<Image>();
    auto* group = box->AddComponent<CanvasGroup>();
    Tweens::ColorTo(*image, Color{1, 0, 0, 1}, 0.2f);
    Tweens::Fade(*group, 0.25f, 0.2f);
    Tweens::SizeDelta(rect, {40, 30}, 0.2f);
    Tweens::MoveAnchored(rect, {3, 4}, 0.2f);
    StepSeconds(0.3);
    EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(group->Alpha(), 0.25f);
    EXPECT_EQ(rect.SizeDelta(), (Vec2{40, 30}));
    EXPECT_EQ(rect.AnchoredPosition(), (Vec2{3, 4}));
    // Begins after the colour tween has ended, because both write the image's alpha.
    Tweens::Fade(*image, 0, 0.2f);
    auto* text = Create("Label")->AddComponent<Text>();
    text->SetFontSize(40);
    Tweens::FontSize(*text, 60, 0.2f);
    float seen = 0;
    // The general form takes a getter and a setter; the box only serves as the target the tween
    // belongs to. The captured local outlives the 0.2 s of playing.
    Tweens::To<float>(
        *box, [&] { return seen; }, [&](const float& v) { seen = v; }, 8, 0.2f);
    StepSeconds(0.3);
    EXPECT_EQ(image->Alpha(), 0);
    EXPECT_EQ(text->FontSize(), 60);
    EXPECT_EQ(seen, 8);
}

TEST_F(TweenTest, IgnoringTimeScaleKeepsPlayingWhileTheGameIsPaused) {
    // Stops scaled time for the whole engine, so only the tween that ignores the scale can
    // advance.
    engine->GetTime().SetTimeScale(0);
    auto scaled = Tweens::MoveLocalX(rect, 10, 0.5f);
    Object* other = Create("Other");
    auto unscaled = Tweens::MoveLocalX(other->Rect(), 10, 0.5f);
    unscaled->SetIgnoreTimeScale(true);
    StepSeconds(1);
    EXPECT_EQ(rect.LocalPosition().x, 0);
    EXPECT_EQ(other->Rect().LocalPosition().x, 10);
    // Paused is not finished: the waiting tween is still alive.
    EXPECT_TRUE(scaled.IsActive());
}

TEST_F(TweenTest, ManagerKillsTheTweensOfOneTarget) {
    Object* other = Create("Other");
    auto a = Tweens::MoveLocalX(rect, 10, 1);
    auto b = Tweens::Scale(rect, 2, 1);
    auto c = Tweens::MoveLocalX(other->Rect(), 10, 1);
    auto* image = box->AddComponent<Image>();
    auto d = Tweens::Fade(*image, 0, 1);  // a component's tween belongs to its object too
    int completes = 0;
    b->OnComplete([&] { ++completes; });
    Step();
    EXPECT_TRUE(TweenManager::Of(*engine).IsTweening(*box));
    // The count covers the move, the scale and the fade, the last one found through the image's
    // owner. The tween on the other object is left alone.
    EXPECT_EQ(TweenManager::Of(*engine).Kill(*box, true), 3);
    EXPECT_EQ(image->Alpha(), 0);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(rect.LocalScale().x, 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(c.IsActive());
    EXPECT_FALSE(TweenManager::Of(*engine).IsTweening(*box));
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndPlaybackGoesOn) {
    LogCapture capture;
    int completes = 0;
    auto t = Tweens::MoveLocalX(rect, 10, 0.1f);
    // The callback throws in every update, yet the tween must still reach its end and report
    // completion.
    t->OnUpdate([] { throw std::runtime_error("boom"); }).OnComplete([&] { ++completes; });
    StepSeconds(0.2);
    EXPECT_EQ(completes, 1);
    // The message names the callback, the target object and the text of the exception.
    EXPECT_TRUE(capture.Contains("Tween OnUpdate of Box failed: boom"));
}

// Awaiting from a routine.
class Waiter : public Component {
public:
    std::vector<std::string> events;
    // The handle is taken by value because a coroutine keeps its value parameters while suspended;
    // a reference could dangle by the time it resumes. The wait gives true for completion and
    // false for any other end.
    Routine Await(TweenHandle t) {
        events.push_back("waiting");
        bool completed = co_await t.WaitForCompletion();
        events.push_back(completed ? "completed" : "killed");
    }
};

TEST_F(TweenTest, AwaitingResumesOnCompletionKillOrDeadTarget) {
    auto* waiter = Create("Waiter")->AddComponent<Waiter>();
    Object* victim = Create("Victim");

    // One tween that ends by itself, one that loops until killed and one that loses its target
    // before its 5 s are over.
    auto finishing = Tweens::MoveLocalX(rect, 1, 0.2f);
    auto killed = Tweens::MoveLocalX(rect, 1, 5);
    killed->SetLoops(-1);
    auto orphaned = Tweens::MoveLocalX(victim->Rect(), 1, 5);
    waiter->StartRoutine(waiter->Await(finishing));
    waiter->StartRoutine(waiter->Await(killed));
    waiter->StartRoutine(waiter->Await(orphaned));
    Step();
    killed.Kill();
    victim->Destroy();
    StepSeconds(0.5);
    // The two early ends are noticed before the 0.2 s tween is done, so "completed" comes last.
    EXPECT_EQ(waiter->events,
              (std::vector<std::string>{"waiting", "waiting", "waiting", "killed", "killed", "completed"}));

    waiter->events.clear();
    waiter->StartRoutine(waiter->Await(killed));  // already dead: goes straight on
    waiter->StartRoutine(waiter->Await(TweenHandle{}));
    // No frame has passed since the routines were started, so waiting on a dead or an empty handle
    // must not suspend until a later one. Both count as killed.
    EXPECT_EQ(waiter->events, (std::vector<std::string>{"waiting", "killed", "waiting", "killed"}));
}

}  // namespace
}  // namespace gf
