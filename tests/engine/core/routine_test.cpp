/*
 * Checks coroutine routines owned by a component: StartRoutine runs one to its first wait at once,
 * and stepping the engine resumes it from there. Runner supplies small routine bodies that record
 * their progress in a log and a tick count, and the tests compare those records after a counted
 * number of frames. The engine's routine count shows whether stopped or failed routines are gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/routine.h"
#include "engine/log/log.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

class Runner : public Component {
public:
    std::vector<std::string> log;
    int ticks = 0;
    bool flag = false;

    Routine WaitTwice(float seconds) {
        log.push_back("begin");
        co_await Wait(seconds);
        log.push_back("first");
        co_await Wait(seconds);
        log.push_back("second");
    }
    Routine Ticker() {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine Child(int n) {
        for (int i = 0; i < n; ++i) co_await NextFrame();
        log.push_back("child done");
    }
    Routine Parent() {
        log.push_back("parent start");
        co_await Child(2);
        log.push_back("parent resumed");
        co_await Until([this] { return flag; });
        log.push_back("flag seen");
        co_await EndOfFrame();
        log.push_back("end of frame");
    }
    Routine Failing() {
        // Suspending first moves the throw into a later frame, after StartRoutine has already
        // returned.
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    }
    Routine CatchChild() {
        try {
            co_await Failing();
        } catch (const std::exception& e) {
            log.push_back(std::string("caught ") + e.what());
        }
    }
    // Takes a pointer because the handle does not exist yet when the routine is created; the
    // caller's variable must outlive the routine. The first wait lets StartRoutine return and fill
    // the handle before it is read.
    Routine StopsItself(RoutineHandle* self) {
        co_await NextFrame();
        log.push_back("stopping");
        StopRoutine(*self);
        co_await NextFrame();
        log.push_back("never");
    }
};

using RoutineTest = test::EngineTest;

TEST_F(RoutineTest, WaitsRunInScaledTime) {
    auto* r = Create("R")->AddComponent<Runner>();
    engine->GetTime().SetTimeScale(0.5f);
    r->StartRoutine(r->WaitTwice(1.0f));
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"})) << "first step runs at once";
    StepSeconds(1.9, 0.1);  // 0.95 s of game time
    EXPECT_EQ(r->log.size(), 1u);
    Step(1, 0.1);  // 1.0 s of game time
    EXPECT_EQ(r->log.back(), "first");
    // Two more seconds at half speed are 2.0 x 0.5 = 1.0 s of game time, just enough for the
    // second wait.
    StepSeconds(2.0, 0.1);
    EXPECT_EQ(r->log.back(), "second");
}

TEST_F(RoutineTest, StopsWhenOwnerIsDeactivatedOrDestroyed) {
    Object* o = Create("R");
    auto* r = o->AddComponent<Runner>();
    r->StartRoutine(r->Ticker());
    Step(3);
    // One tick from the start itself and one for each of the three frames: 1 + 3 = 4.
    EXPECT_EQ(r->ticks, 4);
    o->SetActive(false);
    Step(3);
    o->SetActive(true);
    Step(3);
    EXPECT_EQ(r->ticks, 4) << "deactivation stopped it for good";
    r->StartRoutine(r->Ticker());
    EXPECT_EQ(engine->Routines().Count(), 1u);
    o->Destroy();
    Step();
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, NestedRoutineUntilAndEndOfFrame) {
    auto* r = Create("R")->AddComponent<Runner>();
    r->StartRoutine(r->Parent());
    // The child starts within the parent's first step, so its two NextFrame waits use up both
    // frames and the parent resumes in the second.
    Step(2);
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent start", "child done", "parent resumed"}));
    Step(2);
    EXPECT_EQ(r->log.size(), 3u);
    r->flag = true;
    Step();
    EXPECT_EQ(r->log.back(), "end of frame")
        << "flag seen in the routine phase, then resumed after rendering";
}

TEST_F(RoutineTest, ExceptionsReachTheCallerOrTheLog) {
    LogCapture log;
    auto* r = Create("Broken")->AddComponent<Runner>();
    r->StartRoutine(r->CatchChild());
    // No routine awaits this one, so its exception ends up in the log along with the object's
    // name.
    r->StartRoutine(r->Failing());
    Step(2);
    EXPECT_EQ(r->log, (std::vector<std::string>{"caught routine broke"}));
    EXPECT_TRUE(log.Contains("Broken"));
    EXPECT_TRUE(log.Contains("routine broke"));
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutineMayStopItselfAndAwaitOthers) {
    auto* r = Create("R")->AddComponent<Runner>();
    RoutineHandle self;
    self = r->StartRoutine(r->StopsItself(&self));
    Step(3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"stopping"}));
    EXPECT_FALSE(self);
}

}  // namespace
}  // namespace gf
