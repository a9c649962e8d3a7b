/*
 * Steps a test engine frame by frame to check how a scene's prepare function, its build function
 * and its added build steps are ordered around the switch to the new scene. The fixture registers
 * scene 1, whose prepare function spins until mayEnd is set, and records each prepare run, each
 * build and each scene switched in. The tests start work with Prepare, LoadAsync or LoadNow, call
 * Step while a load is under way and compare those records. A load of scene 1 can finish only
 * after mayEnd has been set.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

// A scene whose prepare step counts its runs and waits for the test's go-ahead, so a test decides
// when preparing ends.
class ScenePrepareTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeTestEngine();
        engine->Scenes().Register(
            1, {"Next",
                [this]() -> std::shared_ptr<const void> {
                    // Counted before the wait, so WaitForPrepares can return while this
                    // preparation is still held open.
                    ++prepares;
                    while (!mayEnd) std::this_thread::yield();
                    // The run number is the prepared value, so builtWith later shows which run a
                    // build received: 1 from the first, 2 from the second.
                    return std::make_shared<int>(prepares.load());
                },
                [this](Scene& scene, std::shared_ptr<const void> prepared) {
                    // Run numbers start at 1, which leaves 0 free to mark a build that got no
                    // prepared value.
                    builtWith.push_back(prepared ? *static_cast<const int*>(prepared.get()) : 0);
                    scene.CreateObject("NextThing");
                }});
        loaded = engine->SceneLoaded.Add([this](Scene& scene) { switchedIn.push_back(scene.Name()); });
    }
    void TearDown() override {
        // Set first so that a prepare function still spinning can return. The engine is then
        // destroyed while the counters and vectors its callbacks use still exist; left to member
        // order it would go after them.
        mayEnd = true;
        engine.reset();
    }
    void Step() { engine->Frame(1.0 / 60); }
    // Gives up after 20000 sleeps of at least 100 microseconds, about two seconds, without
    // failing. The checks in the calling test have to notice a preparation that never began.
    void WaitForPrepares(int count) {
        for (int i = 0; i < 20000 && prepares.load() < count; ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }

    std::unique_ptr<Engine> engine;
    std::atomic<int> prepares{0};
    std::atomic<bool> mayEnd{false};
    std::vector<int> builtWith;
    std::vector<std::string> switchedIn;
    Connection loaded;
};

TEST_F(ScenePrepareTest, APreparationStartedAheadIsBuiltOnlyOnceLoadedAndNeverRunsTwice) {
    ASSERT_TRUE(engine->Scenes().Prepare(1));
    ASSERT_TRUE(engine->Scenes().Prepare(1));  // already under way: not started again
    WaitForPrepares(1);
    mayEnd = true;
    // The prepare function is free to end now, so these frames give a finished preparation every
    // chance to be built without a load.
    for (int i = 0; i < 5; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(builtWith.empty()) << "nothing asked for the scene yet";
    EXPECT_TRUE(switchedIn.empty());

    auto load = engine->Scenes().LoadAsync(1);
    ASSERT_TRUE(load);
    for (int i = 0; i < 2000 && !load->IsDone(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(prepares.load(), 1);
    // The value 1 shows that the load took the result prepared ahead.
    EXPECT_EQ(builtWith, std::vector<int>{1});
    EXPECT_EQ(switchedIn, std::vector<std::string>{"Next"});

    // A second load of the same scene prepares afresh.
    auto again = engine->Scenes().LoadAsync(1);
    ASSERT_TRUE(again);
    for (int i = 0; i < 2000 && !again->IsDone(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(prepares.load(), 2);
    EXPECT_EQ(builtWith, (std::vector<int>{1, 2}));
}

TEST_F(ScenePrepareTest, ALoadThatTakesOverAPreparationStillUnderWayWaitsForIt) {
    ASSERT_TRUE(engine->Scenes().Prepare(1));
    WaitForPrepares(1);
    auto load = engine->Scenes().LoadAsync(1);
    ASSERT_TRUE(load);
    for (int i = 0; i < 5; ++i) Step();
    // mayEnd is still false, so the prepare function can't have returned yet.
    EXPECT_LT(load->Progress(), 0.5f) << "built before its preparation ended";
    EXPECT_TRUE(builtWith.empty());
    mayEnd = true;
    // Bounded, so a load that never ends fails the checks below and does not hang the test.
    for (int i = 0; i < 2000 && !load->IsDone(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(prepares.load(), 1);
    EXPECT_EQ(builtWith, std::vector<int>{1});
}

TEST_F(ScenePrepareTest, BuildStepsRunOneAFrameBeforeTheSceneIsSwitchedInOrAllAtOnceWhenLoadedNow) {
    mayEnd = true;
    std::vector<std::string> built;
    engine->Scenes().Register(2, {"Steps", nullptr, [&](Scene& scene, std::shared_ptr<const void>) {
                                      built.push_back("build");
                                      scene.AddBuildStep([&built] { built.push_back("one"); });
                                      // This step adds another while it runs. The late step must
                                      // still get a frame of its own and hold back the switch.
                                      scene.AddBuildStep([&built, &scene] {
                                          built.push_back("two");
                                          scene.AddBuildStep([&built] { built.push_back("three"); });
                                      });
                                  }});
    engine->Scenes().SetWaitForPrepare(true);
    auto load = engine->Scenes().LoadAsync(2);
    ASSERT_TRUE(load);
    // One frame builds, then each frame runs one step; the scene goes in at the end of the last.
    const std::vector<std::vector<std::string>> afterFrame{
        {"build"}, {"build", "one"}, {"build", "one", "two"}, {"build", "one", "two", "three"}};
    for (const auto& expected : afterFrame) {
        Step();
        EXPECT_EQ(built, expected);
        // Four entries exist only after the fourth frame, which is the one that must also finish
        // the load.
        const bool last = built.size() == 4;
        EXPECT_EQ(load->IsDone(), last);
        EXPECT_EQ(switchedIn.size(), last ? 1u : 0u);
        if (!last) {
            EXPECT_LT(load->Progress(), 0.9f) << "held before its steps are done";
        }
    }
    EXPECT_EQ(engine->ActiveScene().Name(), "Steps");

    built.clear();
    // No frame is stepped after this call, so build and steps must all have run by the time it
    // returns.
    ASSERT_TRUE(engine->Scenes().LoadNow(2));
    EXPECT_EQ(built, (std::vector<std::string>{"build", "one", "two", "three"}));
    EXPECT_EQ(engine->ActiveScene().Name(), "Steps");
}

TEST_F(ScenePrepareTest, PreparingASceneThatIsNotRegisteredIsRefused) {
    EXPECT_FALSE(engine->Scenes().Prepare(42));
    mayEnd = true;
}

}  // namespace
}  // namespace gf
