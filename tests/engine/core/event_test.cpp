/*
 * Checks the rules of Event: the order of handlers, how long a subscription lasts, and what
 * happens when handlers change the list, throw or lose their owner. Add returns a Connection that
 * unsubscribes when it is destroyed, unless Release cuts it loose. A handler tied to an owning
 * object also ends with that object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/event.h"
#include "engine/log/log.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

TEST(EventTest, HandlersRunInOrderWithDuplicates) {
    Event<int> e;
    std::vector<int> seen;
    auto h = [&](int v) { seen.push_back(v); };
    Connection a = e.Add(h);
    Connection b = e.Add(h);
    e.Raise(7);
    EXPECT_EQ(seen, (std::vector<int>{7, 7}));
}

TEST(EventTest, ScopedConnectionDisconnectsAndReleaseKeeps) {
    Event<> e;
    int calls = 0;
    {
        Connection c = e.Add([&] { ++calls; });
        e.Raise();
    }
    e.Raise();
    EXPECT_EQ(calls, 1);
    // Without Release the temporary Connection would disconnect at the end of this statement and
    // the next raise would not be counted.
    e.Add([&] { ++calls; }).Release();
    e.Raise();
    EXPECT_EQ(calls, 2);
}

TEST(EventTest, AddAndRemoveWhileRaising) {
    Event<> e;
    std::vector<std::string> seen;
    // Declared ahead of the handlers that capture them by reference. The first handler can even
    // name its own Connection, as it runs only after that variable has been set.
    Connection second;
    Connection added;
    Connection first = e.Add([&] {
        seen.push_back("first");
        second.Disconnect();                              // not called in this raise
        first.Disconnect();                               // removes itself while running
        added = e.Add([&] { seen.push_back("added"); });  // called from the next raise on
    });
    second = e.Add([&] { seen.push_back("second"); });
    e.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    e.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, ThrowingHandlerIsLoggedAndOthersStillRun) {
    LogCapture log;
    Event<> e;
    int calls = 0;
    auto a = e.Add([] { throw std::runtime_error("bad handler"); });
    auto b = e.Add([&] { ++calls; });
    // The exception must not escape Raise, or the second handler would never be reached.
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("bad handler"));
}

using OwnedEventTest = test::EngineTest;

TEST_F(OwnedEventTest, HandlerOfDestroyedOwnerIsSkipped) {
    Event<> e;
    int calls = 0;
    Object* owner = Create("Owner");
    // Released, so no Connection ends this subscription; the owner's destruction alone has to do
    // it.
    e.Add(*owner, [&] { ++calls; }).Release();
    e.Raise();
    owner->Destroy();
    // Destroy is deferred, so a frame must pass before the owner is really gone.
    Step();
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.Count(), 0u);
}

}  // namespace
}  // namespace gf
