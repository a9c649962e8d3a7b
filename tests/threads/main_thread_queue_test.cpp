#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "engine/log/log.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

class Counter : public Component {
public:
    std::vector<int> seen;
};

class MainThreadQueueTest : public test::EngineTest {};

// Two workers post numbered calls while the main thread runs frames: every call runs on the main
// thread, each worker's calls in the order posted, and none is lost.
TEST_F(MainThreadQueueTest, CallsFromWorkersRunOnTheMainThreadInPostOrder) {
    auto* counter = Create("Counter")->AddComponent<Counter>();
    const auto mainId = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    constexpr int kCalls = 2000;
    Ref<Counter> target(counter);
    auto work = [&](int worker) {
        for (int i = 0; i < kCalls; ++i)
            engine->MainThread().Post(target, [&, worker, i](Counter& c) {
                if (std::this_thread::get_id() != mainId) ++offMain;
                c.seen.push_back(worker * kCalls + i);
            });
    };
    std::thread a(work, 0), b(work, 1);
    while (counter->seen.size() < 2 * kCalls) {
        Step();
        std::this_thread::yield();
    }
    a.join();
    b.join();
    EXPECT_EQ(offMain.load(), 0);
    int lastA = -1, lastB = kCalls - 1;
    for (int v : counter->seen) {
        int& last = v < kCalls ? lastA : lastB;
        EXPECT_EQ(v, last + 1);
        last = v;
    }
}

// The target is judged when the call runs: alive then (its destroy is still pending) it runs,
// destroyed by then it is skipped.
TEST_F(MainThreadQueueTest, ACallRunsOnlyIfItsTargetIsAliveWhenTheFrameRunsIt) {
    Object* object = Create("Doomed");
    Ref<Counter> target(object->AddComponent<Counter>());
    int ran = 0;
    std::thread first([&] { engine->MainThread().Post(target, [&](Counter&) { ++ran; }); });
    first.join();
    object->Destroy();
    Step();
    EXPECT_EQ(ran, 1);
    std::thread second([&] { engine->MainThread().Post(target, [&](Counter&) { ++ran; }); });
    second.join();
    Step();
    EXPECT_EQ(ran, 1);
}

// A call that posts again is run the next frame, so a self-reposting call cannot hang a frame; one
// that throws is logged and the calls after it still run.
TEST_F(MainThreadQueueTest, RepostsWaitForTheNextFrameAndAThrowingCallIsLogged) {
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        engine->MainThread().Post(again);
    };
    engine->MainThread().Post(again);
    Step();
    EXPECT_EQ(runs, 1);
    Step(3);
    EXPECT_EQ(runs, 4);

    LogCapture log;
    bool after = false;
    engine->MainThread().Post([] { throw std::runtime_error("broken call"); });
    engine->MainThread().Post([&] { after = true; });
    Step();
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains("broken call"));
}

TEST(MainThreadQueueCloseTest, AClosedQueueDropsPendingAndLaterPosts) {
    MainThreadQueue queue;
    int ran = 0;
    std::thread worker([&] { EXPECT_TRUE(queue.Post([&] { ++ran; })); });
    worker.join();
    queue.Close();
    EXPECT_FALSE(queue.Post([&] { ++ran; }));
    queue.RunPending();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(queue.PendingCount(), 0u);
}

}  // namespace
}  // namespace gf
