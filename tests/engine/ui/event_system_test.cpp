/*
 * Feeds made-up pointer input to the UI event system and checks which object is hit and which
 * handlers run, in what order and with what data. Pointer events go in through the fixture's Down,
 * Drag and Up, or are queued and handled by Step, and recording components append to a journal
 * owned by the fixture. Since the recorders of a test share that journal, comparing it whole
 * checks the order between objects and also that nothing extra arrived. The raycast table sends no
 * events and asks for the object under one fixed point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/pointer_handlers.h"
#include "ui_fixture.h"

namespace gf {
namespace {

using test::Near;

// Writes "<object>:<event>" into a shared journal and keeps the last event's data.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IPointerClickHandler {
public:
    // Held by reference, so the vector has to outlive any event delivered to this component.
    explicit Recorder(std::vector<std::string>& journal) : _journal(journal) {}
    // The answers given back to the event system: false declines the event, which is then offered
    // further up the tree. takesDrag answers for begin, drag and end together, and a click is
    // always accepted. A declined event is still journaled, so a test can see who was asked.
    bool takesDown = true, takesDrag = true, takesUp = true;
    // Runs before the press is journaled, so a hook that throws leaves no "down" entry.
    std::function<void()> onDown;
    // A copy taken during the call: it shows the event as the handler saw it, not the state after
    // dispatch ended.
    PointerEventData last;

    bool OnPointerDown(const PointerEventData& e) override {
        if (onDown) onDown();
        return Note("down", e, takesDown);
    }
    bool OnPointerUp(const PointerEventData& e) override { return Note("up", e, takesUp); }
    bool OnBeginDrag(const PointerEventData& e) override { return Note("begin", e, takesDrag); }
    bool OnDrag(const PointerEventData& e) override { return Note("drag", e, takesDrag); }
    bool OnEndDrag(const PointerEventData& e) override { return Note("end", e, takesDrag); }
    bool OnPointerClick(const PointerEventData& e) override { return Note("click", e, true); }

private:
    // Asks the object for its name after onDown has run, so a hook that destroys its own object
    // relies on the destroy being put off until the frame ends.
    bool Note(const char* what, const PointerEventData& e, bool result) {
        _journal.push_back(GetObject().Name() + ":" + what);
        last = e;
        return result;
    }
    std::vector<std::string>& _journal;
};

// A handler that only follows drags.
class DragOnly : public Component, public IDragHandler {
public:
    explicit DragOnly(std::vector<std::string>& journal) : _journal(journal) {}
    bool OnDrag(const PointerEventData&) override {
        _journal.push_back(GetObject().Name() + ":drag");
        return true;
    }

private:
    std::vector<std::string>& _journal;
};

class EventSystemTest : public test::UiTest {
protected:
    static constexpr Vec2 kCentre{540, 960};
    // Turns the world point kCentre into an offset from the parent's lower-left corner, world
    // corner 0. For a 600 x 600 parent centred at (540, 960) that corner is (240, 660), so the
    // child is placed at (300, 300) and is centred on the same point.
    Object* Box(Object* parent, const std::string& name, Vec2 size = {200, 200}) {
        // Boxes are anchored at the parent's lower-left corner; none of the parents here turn or scale.
        return MakeBox(parent, name, kCentre - parent->Rect().GetWorldCorners()[0].xy(), size);
    }
    Recorder* Record(Object* o) { return o->AddComponent<Recorder>(journal); }
    std::string HitName(Vec2 p = kCentre) {
        Object* hit = Events().Raycast(p);
        return hit ? hit->Name() : "none";
    }
    std::vector<std::string> journal;
};

struct RaycastCase {
    const char* name;
    std::function<void(EventSystemTest&)> build;
    const char* expected;
};

// Builders reach the fixture's helpers through this friend-free shim.
class RaycastShim : public EventSystemTest {
public:
    using EventSystemTest::Box;
    using EventSystemTest::MakeCanvas;
};
RaycastShim& Shim(EventSystemTest& t) {
    return static_cast<RaycastShim&>(t);
}

// No frame is stepped between building a tree and asking, so Raycast has to answer from the tree
// as it stands at that moment.
TEST_F(EventSystemTest, RaycastFindsTheTopmostElementThatTakesPointers) {
    const RaycastCase cases[] = {
        {"higher canvas wins although built first",
         [](EventSystemTest& t) {
             // Order 5 is built before order 0; if build order decided, the hit would be InLow.
             Shim(t).Box(Shim(t).MakeCanvas("High", 5), "InHigh");
             Shim(t).Box(Shim(t).MakeCanvas("Low", 0), "InLow");
         },
         "InHigh"},
        {"equal order: the later canvas is on top",
         [](EventSystemTest& t) {
             Shim(t).Box(Shim(t).MakeCanvas("First", 1), "InFirst");
             Shim(t).Box(Shim(t).MakeCanvas("Second", 1), "InSecond");
         },
         "InSecond"},
        {"child over parent, later sibling over both",
         [](EventSystemTest& t) {
             Object* c = Shim(t).MakeCanvas("C");
             Object* parent = Shim(t).Box(c, "Parent");
             Shim(t).Box(parent, "Child");
             Shim(t).Box(c, "Sibling");
         },
         "Sibling"},
        {"child over its parent",
         [](EventSystemTest& t) {
             Object* parent = Shim(t).Box(Shim(t).MakeCanvas("C"), "Parent");
             Shim(t).Box(parent, "Child");
         },
         "Child"},
        {"element without a graphic is not hit",
         [](EventSystemTest& t) {
             Object* parent = Shim(t).Box(Shim(t).MakeCanvas("C"), "Parent");
             parent->CreateChild("Plain")->Rect().Stretch();
         },
         "Parent"},
        {"raycast target off falls through",
         [](EventSystemTest& t) {
             Object* c = Shim(t).MakeCanvas("C");
             Shim(t).Box(c, "Below");
             Shim(t).Box(c, "Above")->GetComponent<Image>()->SetRaycastTarget(false);
         },
         "Below"},
        {"disabled graphic falls through",
         [](EventSystemTest& t) {
             Object* c = Shim(t).MakeCanvas("C");
             Shim(t).Box(c, "Below");
             Shim(t).Box(c, "Above")->GetComponent<Image>()->SetEnabled(false);
         },
         "Below"},
        {"inactive subtree falls through",
         [](EventSystemTest& t) {
             Object* c = Shim(t).MakeCanvas("C");
             Shim(t).Box(c, "Below");
             Object* above = Shim(t).Box(c, "Above");
             Shim(t).Box(above, "AboveChild");
             above->SetActive(false);
         },
         "Below"},
        {"group that does not block lets its whole subtree through",
         [](EventSystemTest& t) {
             Shim(t).Box(Shim(t).MakeCanvas("Lower", 0), "Board");
             Object* overlay = Shim(t).MakeCanvas("Overlay", 3);
             // The group sits on the canvas object and has to reach two levels down: Dim and the
             // Dialog inside it both let the point through.
             overlay->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             Shim(t).Box(Shim(t).Box(overlay, "Dim"), "Dialog");
         },
         "Board"},
        {"non-interactable group still blocks",
         [](EventSystemTest& t) {
             Shim(t).Box(Shim(t).MakeCanvas("Lower", 0), "Board");
             Object* overlay = Shim(t).MakeCanvas("Overlay", 3);
             overlay->AddComponent<CanvasGroup>()->SetInteractable(false);
             Shim(t).Box(overlay, "Blur");
         },
         "Blur"},
        {"canvas with its receiver off takes nothing",
         [](EventSystemTest& t) {
             Shim(t).Box(Shim(t).MakeCanvas("Lower", 0), "Board");
             Object* dialog = Shim(t).MakeCanvas("Dialog", 3);
             dialog->AddComponent<GraphicRaycaster>()->SetEnabled(false);
             Shim(t).Box(dialog, "Panel");
         },
         "Board"},
        {"nested canvas with override sorting lifts its content",
         [](EventSystemTest& t) {
             Object* c = Shim(t).MakeCanvas("C", 0);
             Object* nested = c->CreateChild("Nested");
             auto* canvas = nested->AddComponent<Canvas>();
             // The override makes order 2 count against the outer canvas's 0, so Lifted wins
             // although LaterSibling comes after it in the tree.
             canvas->SetOverrideSorting(true);
             canvas->SetSortingOrder(2);
             Shim(t).Box(nested, "Lifted");
             Shim(t).Box(c, "LaterSibling");
         },
         "Lifted"},
        {"nested canvas without override draws in place",
         [](EventSystemTest& t) {
             Object* c = Shim(t).MakeCanvas("C", 0);
             Object* nested = c->CreateChild("Nested");
             nested->AddComponent<Canvas>()->SetSortingOrder(2);
             Shim(t).Box(nested, "Inside");
             Shim(t).Box(c, "LaterSibling");
         },
         "LaterSibling"},
        {"collapsed element is not hit",
         [](EventSystemTest& t) {
             Object* c = Shim(t).MakeCanvas("C");
             Shim(t).Box(c, "Below");
             Shim(t).Box(c, "Collapsed")->Rect().SetLocalScale(0);
         },
         "Below"},
        {"point outside a turned box misses it",
         [](EventSystemTest& t) {
             Object* c = Shim(t).MakeCanvas("C");
             Shim(t).Box(c, "Below", {400, 400});
             Object* thin = Shim(t).Box(c, "Thin", {300, 20});
             // Unturned it would span x 490..790, y 950..970 and cover the centre.
             thin->Rect().SetAnchoredPosition(thin->Rect().AnchoredPosition() + Vec2{100, 0});
             // Turned about its centre at (640, 960), the box spans x 630..650 and y 810..1110, so
             // x 540 lies outside. A test against the unturned rect would report Thin.
             thin->Rect().SetLocalEulerAngles({0, 0, 90});
         },
         "Below"},
        {"element destroyed this frame is gone",
         [](EventSystemTest& t) {
             Object* c = Shim(t).MakeCanvas("C");
             Shim(t).Box(c, "Below");
             // The object is still in the tree here, because no frame has ended, so the raycast
             // itself has to leave out objects marked for destruction.
             Shim(t).Box(c, "Doomed")->Destroy();
         },
         "Below"},
        {"nothing there", [](EventSystemTest&) {}, "none"},
    };
    for (const auto& c : cases) {
        auto fresh = test::MakeTestEngine();
        // Each case needs an empty engine, or canvases of earlier cases would still cover the
        // point. The previous engine stays in fresh until the iteration ends.
        std::swap(engine, fresh);
        c.build(*this);
        EXPECT_EQ(HitName(), c.expected) << c.name;
    }
}

// Cell is on top but declines the press, so Board takes it. Drags, release and drag end then go to
// Board wherever the pointer is.
TEST_F(EventSystemTest, DeclinedPressPassesUpAndTheTakerGetsDragsAndReleaseAnywhere) {
    Object* canvas = MakeCanvas("C");
    Object* board = Box(canvas, "Board", {600, 600});
    Object* cell = Box(board, "Cell", {100, 100});
    auto* boardRec = Record(board);
    auto* cellRec = Record(cell);
    cellRec->takesDown = false;

    Down(kCentre + Vec2{10, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"Cell:down", "Board:down"}));
    EXPECT_EQ(Events().PressedObject(0), board);
    EXPECT_EQ(boardRec->last.pointerPress.Get(), nullptr);  // not yet taken while it is asked

    journal.clear();
    Drag(kCentre + Vec2{40, 0});
    Drag({5, 5});  // far outside the board
    Up({1, 2});
    // The first move gives begin and drag together, the second a drag alone, and the release gives
    // up before end. There is no click, since the release point is not over Board.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Board:begin", "Board:drag", "Board:drag", "Board:up", "Board:end"}));
    const PointerEventData& e = boardRec->last;
    EXPECT_EQ(e.pointerId, 0);
    EXPECT_TRUE(Near(e.pressPosition, kCentre + Vec2{10, 0}));
    EXPECT_TRUE(Near(e.position, Vec2{1, 2}));
    // Measured from the previous event and not from the press: (1, 2) - (5, 5).
    EXPECT_TRUE(Near(e.delta, Vec2{-4, -3}));
    EXPECT_EQ(e.pointerPress.Get(), board);
    // The press raycast keeps the element that was hit, even though its parent took the press.
    EXPECT_EQ(e.pressRaycast.Get(), cell);
    EXPECT_EQ(e.currentRaycast.Get(), nullptr);
    EXPECT_FALSE(Events().IsPointerDown(0));

    // A declined drag goes on to the parent.
    Record(canvas);
    // Begin and drag are offered separately: Board is asked first both times, and refusing the
    // begin does not spare it the drag. Cell gets neither, because the search for a drag handler
    // starts at the object that took the press.
    boardRec->takesDrag = false;
    journal.clear();
    Down(kCentre);
    Drag(kCentre + Vec2{1, 1});
    EXPECT_EQ(journal, (std::vector<std::string>{"Cell:down", "Board:down", "Board:begin", "C:begin",
                                                 "Board:drag", "C:drag"}));
}

TEST_F(EventSystemTest, EventsOfOneFrameRunInOrderAndStrayOnesAreIgnored) {
    Object* box = Box(MakeCanvas("C"), "Box");
    Record(box);
    auto& events = Events();
    events.QueuePointer(PointerEventKind::Drag, 0, kCentre);  // no press yet
    events.QueuePointer(PointerEventKind::Up, 0, kCentre);
    events.QueuePointer(PointerEventKind::Down, 0, kCentre);
    // The position equals that of the press, yet begin and drag are sent: no minimum distance
    // applies.
    events.QueuePointer(PointerEventKind::Drag, 0, kCentre);
    events.QueuePointer(PointerEventKind::Down, 0, kCentre);  // a lost release: the first press ends here
    events.QueuePointer(PointerEventKind::Up, 0, kCentre);
    EXPECT_TRUE(journal.empty());  // nothing before the Input phase
    Step();
    // The second press first closes the old one with up, click and end. The click falls between up
    // and end, and having dragged does not cancel it. The second press saw no drag, so it finishes
    // without an end.
    EXPECT_EQ(journal, (std::vector<std::string>{"Box:down", "Box:begin", "Box:drag", "Box:up", "Box:click",
                                                 "Box:end", "Box:down", "Box:up", "Box:click"}));
}

TEST_F(EventSystemTest, PointersAreTrackedIndependently) {
    Object* canvas = MakeCanvas("C");
    Object* left = MakeBox(canvas, "Left", {200, 960}, {200, 200});
    Object* right = MakeBox(canvas, "Right", {880, 960}, {200, 200});
    auto* leftRec = Record(left);
    auto* rightRec = Record(right);
    Down({200, 960}, 0);
    Down({880, 960}, 1);
    Drag({210, 960}, 0);
    Drag({890, 970}, 1);
    EXPECT_EQ(leftRec->last.pointerId, 0);
    EXPECT_EQ(rightRec->last.pointerId, 1);
    // Each pointer keeps its own previous position: (890, 970) - (880, 960). Measured from pointer
    // 0's last position, the delta would be (680, 10).
    EXPECT_TRUE(Near(rightRec->last.delta, Vec2{10, 10}));
    EXPECT_EQ(Events().PointersDownCount(), 2);
    Up({880, 960}, 1);
    EXPECT_TRUE(Events().IsPointerDown(0));
    EXPECT_FALSE(Events().IsPointerDown(1));
    Up({200, 960}, 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Left:click"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Right:click"), 1);
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOverTheSameElement) {
    Object* canvas = MakeCanvas("C");
    Object* a = MakeBox(canvas, "A", {200, 960}, {200, 200});
    MakeBox(canvas, "B", {880, 960}, {200, 200});
    // The offset counts from A's lower-left corner (100, 860), so the child is centred at world
    // (150, 910).
    Object* child = MakeBox(a, "AChild", {50, 50}, {40, 40});
    Record(a);
    Down({200, 960});
    Up({880, 960});  // released over B
    Down({880, 960});
    Up({200, 960});  // pressed on B, which has no handlers
    // Covers both tries: pressed on A and released on B, then the reverse.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A:click"), 0);
    Down({200, 960});
    // The child has no handlers, so the release is resolved by climbing to A, which is also the
    // object that took the press.
    Up(child->Rect().WorldPosition().xy());  // over A's child: still A's click
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A:click"), 1);
}

TEST_F(EventSystemTest, PressedObjectDestroyedOrFailingHandlerDoesNotBreakInput) {
    Object* canvas = MakeCanvas("C");
    Object* box = Box(canvas, "Box");
    Record(box);
    Down(kCentre);
    box->Destroy();
    // Lets the destroy take effect, so the drag and release meet a press whose object is gone.
    Step();
    Drag(kCentre + Vec2{5, 5});
    Up(kCentre);
    EXPECT_EQ(journal, (std::vector<std::string>{"Box:down"}));
    // The release still has to clear the pointer although nobody is left to receive it.
    EXPECT_FALSE(Events().IsPointerDown(0));

    // A handler that throws is logged; the press counts as taken and goes no further.
    Record(canvas);
    Object* faulty = Box(canvas, "Faulty");
    // Throws before the recorder journals anything, so what shows that the press stopped here is
    // the missing entry for the canvas.
    Record(faulty)->onDown = [] { throw std::runtime_error("boom"); };
    journal.clear();
    LogCapture capture;
    Down(kCentre);
    Up(kCentre);
    EXPECT_TRUE(std::find(journal.begin(), journal.end(), "C:down") == journal.end());
    bool logged = false;
    for (auto& line : capture.Lines()) logged |= line.find("boom") != std::string::npos;
    EXPECT_TRUE(logged);

    // A handler that destroys its own object during the press.
    Object* selfDestroying = Box(canvas, "SelfDestroying");
    // This box lies over Faulty and gets the press; the drag and release below must then cope with
    // a taker that destroyed itself.
    Record(selfDestroying)->onDown = [selfDestroying] { selfDestroying->Destroy(); };
    Down(kCentre);
    Drag(kCentre + Vec2{1, 0});
    Up(kCentre);
    EXPECT_EQ(Events().Raycast(kCentre), faulty);
}

TEST_F(EventSystemTest, DragOnlyHandlerFollowsAPressNobodyTook) {
    Object* canvas = MakeCanvas("C");
    Object* area = Box(canvas, "Area", {400, 400});
    area->AddComponent<DragOnly>(journal);
    Box(area, "Inner");
    // Inner is hit but has no handlers, and Area implements no press handler, so the press finds
    // no taker. The drag search then starts at the element that was hit and climbs to Area.
    Down(kCentre);
    Drag(kCentre + Vec2{3, 0});
    Up(kCentre);
    EXPECT_EQ(journal, (std::vector<std::string>{"Area:drag"}));
    EXPECT_EQ(Events().PressedObject(0), nullptr);
}

TEST_F(EventSystemTest, DisablingDropsQueuedAndHeldPointers) {
    Object* box = Box(MakeCanvas("C"), "Box");
    Record(box);
    Down(kCentre);
    Events().QueuePointer(PointerEventKind::Up, 0, kCentre);
    // Two things have to go here: the queued release and the press still held. Box is told of
    // neither.
    Events().SetEnabled(false);
    Step();
    Events().QueuePointer(PointerEventKind::Down, 0, kCentre);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Box:down"}));
    EXPECT_FALSE(Events().IsPointerDown(0));
    Events().SetEnabled(true);
    Down(kCentre);
    // One entry from before disabling and one from the new press; an event that survived in the
    // queue would raise the count.
    EXPECT_EQ(journal.size(), 2u);
}

}  // namespace
}  // namespace gf
