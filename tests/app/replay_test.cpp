/*
 * Follows pointer events through recording, replay and input conversion. A recorder turns screen
 * points into reference units and writes them to a file, the loader reads them, and ReplayDriver
 * feeds them to the engine, where a full-screen pad notes what arrives and when. The screen is
 * half the reference size here, so a mix-up of the two units shows as a factor of two. The last
 * test covers PointerInput alone, which turns mouse and finger input into the same kind of events.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "app/canvas_coordinates.h"
#include "app/pointer_input.h"
#include "app/pointer_record.h"
#include "app/pointer_recorder.h"
#include "app/replay_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/screen.h"
#include "support/engine_fixture.h"

namespace gf::app {
namespace {

// One event as the pad received it, with the position in screen pixels and the engine's unscaled
// time at that moment.
struct Seen {
    PointerEventKind kind;
    int id;
    Vec2 position;
    double time;
};

class TouchPad : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    std::vector<Seen> seen;
    bool OnPointerDown(const PointerEventData& e) override { return Note(PointerEventKind::Down, e); }
    bool OnDrag(const PointerEventData& e) override { return Note(PointerEventKind::Drag, e); }
    bool OnPointerUp(const PointerEventData& e) override { return Note(PointerEventKind::Up, e); }

private:
    // Returns true to report the event as handled.
    bool Note(PointerEventKind kind, const PointerEventData& e) {
        seen.push_back({kind, e.pointerId, e.position, GetEngine().GetTime().UnscaledTime()});
        return true;
    }
};

// Builds a canvas with a pad stretched over it, so that any point on the screen lands on the pad.
class ReplayTest : public test::EngineTest {
protected:
    TouchPad* pad = nullptr;
    void SetUp() override {
        Screen::Of(*engine).SetSize({540, 960});  // half the reference size
        Object* canvas = Create("Canvas");
        canvas->AddComponent<Canvas>();
        Object* padObject = canvas->CreateChild("Pad");
        padObject->Rect().Stretch();
        padObject->AddComponent<Image>();
        pad = padObject->AddComponent<TouchPad>();
        // Lays the scene out and moves the clock to 0.1, so the first frame of Run ends at 0.2.
        Step(1, 0.1);
    }
    void Run(ReplayDriver& driver, int frames) {
        for (int i = 0; i < frames; ++i) {
            double dt = 0.1;
            // The driver goes before the frame and is given the time that frame will have. With
            // the clock at 0.1 it gets 0.2, so a record at t 0.2 arrives in this frame and not one
            // later.
            driver.BeforeFrame(*engine, engine->GetTime().UnscaledTime() + dt);
            engine->Frame(dt);
        }
    }
};

TEST_F(ReplayTest, ReplayedDragArrivesAsTheSamePressDragsAndRelease) {
    const std::string text =
        "{\"t\":0.2,\"kind\":\"down\",\"x\":100,\"y\":200,\"id\":0}\n"
        "{\"t\":0.3,\"kind\":\"drag\",\"x\":300,\"y\":400,\"id\":0}\n"
        "{\"t\":0.3,\"kind\":\"drag\",\"x\":500,\"y\":600,\"id\":0}\n"
        "{\"t\":0.5,\"kind\":\"up\",\"x\":700,\"y\":800,\"id\":0}\n";
    ReplayDriver driver(ParsePointerRecords(text, "drag"));
    Run(driver, 6);
    EXPECT_TRUE(driver.Finished());
    ASSERT_EQ(pad->seen.size(), 4u);
    // Positions are halved from reference units to pixels: 100, 200 becomes 50, 100. The two drags
    // at 0.3 share a frame and must both arrive, in file order.
    const Seen expected[] = {
        {PointerEventKind::Down, 0, {50, 100}, 0.2},
        {PointerEventKind::Drag, 0, {150, 200}, 0.3},
        {PointerEventKind::Drag, 0, {250, 300}, 0.3},
        {PointerEventKind::Up, 0, {350, 400}, 0.5},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pad->seen[i].kind, expected[i].kind) << i;
        EXPECT_EQ(pad->seen[i].id, expected[i].id) << i;
        EXPECT_NEAR(pad->seen[i].position.x, expected[i].position.x, 1e-3) << i;
        EXPECT_NEAR(pad->seen[i].position.y, expected[i].position.y, 1e-3) << i;
        EXPECT_NEAR(pad->seen[i].time, expected[i].time, 1e-9) << i;  // the first frame at or after t
    }
}

TEST_F(ReplayTest, RecordedCoordinatesReadBackToTheSameScreenPoints) {
    // What the recorder writes for a screen point, the replay turns back into that point.
    for (Vec2 screen : {Vec2{0, 0}, Vec2{270, 480}, Vec2{539, 959}}) {
        Vec2 reference = ScreenToReference(*engine, screen);
        Vec2 back = ReferenceToScreen(*engine, reference);
        EXPECT_NEAR(back.x, screen.x, 1e-3);
        EXPECT_NEAR(back.y, screen.y, 1e-3);
    }
    EXPECT_FLOAT_EQ(RootCanvasScale(*engine), 0.5f);
}

TEST_F(ReplayTest, ARecordedSessionReplaysToTheSameEvents) {
    test::TempDir dir;
    auto file = dir.Path() / "session.jsonl";
    // Screen pixels this time. Pointer 1 goes down before pointer 0 is up, so the ids have to keep
    // two overlapping presses apart.
    const PointerInputEvent played[] = {
        {PointerEventKind::Down, 0, {100, 700}}, {PointerEventKind::Drag, 0, {180, 640}},
        {PointerEventKind::Down, 1, {400, 100}}, {PointerEventKind::Up, 0, {260, 580}},
        {PointerEventKind::Up, 1, {410, 90}},
    };
    {
        // The block ends the recorder's life before the file is read back.
        PointerRecorder recorder(file);
        ASSERT_TRUE(recorder.IsOpen());
        double t = 0.2;
        for (const auto& e : played) {
            recorder.Record(*engine, e.kind, e.pointerId, e.screenPosition, t);
            t += 0.1;
        }
        EXPECT_EQ(recorder.Count(), 5);
    }
    auto records = LoadPointerRecords(file);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 5u);
    EXPECT_NEAR((*records)[0].position.x, 200, 1e-3);  // reference units: twice the screen pixels here
    ReplayDriver driver(std::move(*records));
    // The clock starts at 0.1, so seven frames reach 0.8, past the last event at 0.6.
    Run(driver, 7);
    ASSERT_EQ(pad->seen.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pad->seen[i].kind, played[i].kind) << i;
        EXPECT_EQ(pad->seen[i].id, played[i].pointerId) << i;
        EXPECT_NEAR(pad->seen[i].position.x, played[i].screenPosition.x, 1e-3) << i;
        EXPECT_NEAR(pad->seen[i].position.y, played[i].screenPosition.y, 1e-3) << i;
        EXPECT_NEAR(pad->seen[i].time, 0.2 + 0.1 * static_cast<double>(i), 1e-9) << i;
    }
}

TEST(PointerInput, WindowPointsBecomeBottomLeftPixelsAndFingersTakeFreeIds) {
    PointerInput input;
    input.SetSizes({540, 960}, {1080, 1920});  // a high-DPI window: two pixels per point
    EXPECT_EQ(input.WindowToScreen({0, 0}), (Vec2{0, 1920}));
    EXPECT_EQ(input.WindowToScreen({540, 960}), (Vec2{1080, 0}));
    // Both axes double and y is flipped: x is 100 * 2 = 200 and y is 1920 - 160 * 2 = 1600.
    EXPECT_EQ(input.WindowToScreen({100, 160}), (Vec2{200, 1600}));

    EXPECT_FALSE(input.MouseMove({10, 10}));     // hovering is not a drag
    EXPECT_FALSE(input.MouseDown(3, {10, 10}));  // only button 1 presses
    EXPECT_EQ(input.MouseDown(1, {10, 10}), (PointerInputEvent{PointerEventKind::Down, 0, {20, 1900}}));
    EXPECT_EQ(input.MouseMove({20, 10}), (PointerInputEvent{PointerEventKind::Drag, 0, {40, 1900}}));
    EXPECT_EQ(input.MouseUp(1, {20, 10})->kind, PointerEventKind::Up);

    // Finger positions are fractions of the window measured from the top left: 0.5, 0.25 becomes x
    // 540 and y 1920 - 480 = 1440. The system's finger numbers, 77 and 12, are replaced by small
    // pointer ids.
    auto a = input.FingerDown(77, {0.5f, 0.25f});
    auto b = input.FingerDown(12, {0.1f, 0.1f});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->pointerId, 0);
    EXPECT_EQ(a->screenPosition, (Vec2{540, 1440}));
    EXPECT_EQ(b->pointerId, 1);
    EXPECT_EQ(input.FingerUp(77, {0.5f, 0.5f})->pointerId, 0);
    EXPECT_EQ(input.FingerDown(5, {0, 0})->pointerId, 0);  // the first free id again
    // Finger 12 keeps id 1 although the finger with id 0 was lifted and replaced in between.
    EXPECT_EQ(input.FingerMove(12, {0.2f, 0.2f})->pointerId, 1);
    // A finger that was not pressed gives no event.
    EXPECT_FALSE(input.FingerMove(999, {0, 0}));

    // Fingers 12 and 5 are still down, so two releases come out. The second call finds nothing
    // held.
    auto released = input.ReleaseAll();
    EXPECT_EQ(released.size(), 2u);
    for (auto& e : released) EXPECT_EQ(e.kind, PointerEventKind::Up);
    EXPECT_TRUE(input.ReleaseAll().empty());
}

}  // namespace
}  // namespace gf::app
