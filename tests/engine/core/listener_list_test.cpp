/*
 * Checks a list of raw listener pointers that may be changed while it is being walked. Every
 * listener writes its name into one shared vector, so the vector's contents show who was told and
 * in what order. A listener can also carry an action, which lets a test add, remove or destroy
 * listeners, or start another walk, from inside a call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/listener_list.h"

namespace gf {
namespace {

struct Listener {
    Listener(std::string n, std::vector<std::string>* t) : name(std::move(n)), told(t) {}
    std::string name;
    std::vector<std::string>* told;
    std::function<void()> onTold;
    void Tell() {
        told->push_back(name);
        // The name is recorded before the action runs, so a listener that removes itself still
        // shows up in the call that told it.
        if (onTold) onTold();
    }
};

using Told = std::vector<std::string>;

TEST(ListenerListTest, TellsInOrderWithDuplicatesAndRemovalTakesTheFirst) {
    Told told;
    Listener a{"a", &told}, b{"b", &told};
    ListenerList<Listener> list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&a);
    list.Add(nullptr);
    EXPECT_EQ(list.Count(), 3u) << "null is never added";
    list.ForEach([](Listener& l) { l.Tell(); });
    EXPECT_EQ(told, (Told{"a", "b", "a"}));

    told.clear();
    list.Remove(&a);
    list.Remove(&a);
    list.Remove(&a);  // no longer there: nothing happens
    list.ForEach([](Listener& l) { l.Tell(); });
    EXPECT_EQ(told, (Told{"b"}));
    EXPECT_EQ(list.Count(), 1u);
}

// What a listener does to the list while it is told, and who is told in that call and the next.
TEST(ListenerListTest, ListenersLeavingOrJoiningDuringACallAreSafe) {
    struct Case {
        const char* what;
        // Done by "a" when told; `others` are "b" and "c", `late` is not in the list.
        std::function<void(ListenerList<Listener>&, Listener& self, std::unique_ptr<Listener>& b,
                           Listener& c, Listener& late)>
            act;
        // Expected names for the walk in which "a" acts, and for the one after it.
        Told thisCall, nextCall;
    };
    const Case cases[] = {
        {"a listener after it leaves and is destroyed",
         [](auto& list, Listener&, std::unique_ptr<Listener>& b, Listener&, Listener&) {
             // The list holds a bare pointer, so b leaves it before being destroyed; a walk that
             // still reached b would touch freed memory.
             list.Remove(b.get());
             b.reset();
         },
         {"a", "c"},
         {"a", "c"}},
        {"the listener being told leaves",
         [](auto& list, Listener& self, auto&, Listener&, Listener&) { list.Remove(&self); },
         {"a", "b", "c"},
         {"b", "c"}},
        {"a new listener joins",
         [](auto& list, Listener&, auto&, Listener&, Listener& late) { list.Add(&late); },
         {"a", "b", "c"},
         {"a", "b", "c", "late"}},
        {"a later listener leaves and joins again at the end",
         [](auto& list, Listener&, auto&, Listener& c, Listener&) {
             // Joining again counts as a new entry: c loses its turn in the running call, just as
             // a newcomer is not told until the next one.
             list.Remove(&c);
             list.Add(&c);
         },
         {"a", "b"},
         {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Told told;
        ListenerList<Listener> list;
        Listener a{"a", &told}, third{"c", &told}, late{"late", &told};
        // b lives on the heap because one case destroys it in the middle of the walk.
        auto b = std::make_unique<Listener>("b", &told);
        bool acted = false;
        a.onTold = [&] {
            // The action runs in the first walk only. Otherwise the second walk would change the
            // list again, for instance adding "late" twice, and would not show the result of the
            // first change alone.
            if (acted) return;
            acted = true;
            c.act(list, a, b, third, late);
        };
        list.Add(&a);
        list.Add(b.get());
        list.Add(&third);
        list.ForEach([](Listener& l) { l.Tell(); });
        EXPECT_EQ(told, c.thisCall);
        told.clear();
        list.ForEach([](Listener& l) { l.Tell(); });
        EXPECT_EQ(told, c.nextCall);
    }
}

TEST(ListenerListTest, ACallFromInsideACallTellsEveryoneStillThere) {
    Told told;
    ListenerList<Listener> list;
    Listener a{"a", &told}, b{"b", &told};
    bool nested = false;
    a.onTold = [&] {
        // The inner walk tells a again, so without this guard the calls would nest without end.
        if (nested) return;
        nested = true;
        list.Remove(&b);
        list.ForEach([](Listener& l) { l.Tell(); });
    };
    list.Add(&a);
    list.Add(&b);
    list.ForEach([](Listener& l) { l.Tell(); });
    EXPECT_EQ(told, (Told{"a", "a"})) << "b left before the inner call and is told by neither";
}

}  // namespace
}  // namespace gf
