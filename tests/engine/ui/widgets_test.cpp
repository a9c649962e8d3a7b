/*
 * Puts a button, toggle or slider on the middle of a test canvas, plays pointer events at it and
 * compares the widget's state and the callbacks it raised with what is expected. Events go in one
 * per frame, since Down, Drag and Up each queue one and then step the engine. Callbacks write into
 * locals of the test, so the recorded counts and values also show notifications that should not
 * have happened.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace gf {
namespace {

using test::Near;

// The centre of the 1080 x 1920 screen. A 300 x 100 box centred here spans x 390 to 690 and y 910
// to 1010, so kOff lies well outside it.
constexpr Vec2 kOn{540, 960};
constexpr Vec2 kOff{100, 100};

class WidgetsTest : public test::UiTest {
protected:
    Object* canvas = nullptr;
    void SetUp() override { canvas = MakeCanvas("Canvas"); }
    // Places a 300 x 100 box centred on kOn whatever the parent. MakeBox measures from the
    // parent's lower-left corner, so that corner's world position is taken off first: with a
    // parent starting at (0, 0) the centre stays (540, 960).
    Object* Widget(const char* name, Object* parent = nullptr) {
        Object* p = parent ? parent : canvas;
        return MakeBox(p, name, kOn - p->Rect().GetWorldCorners()[0].xy(), {300, 100});
    }
};

struct Gesture {
    PointerEventKind kind;
    Vec2 at;
};
struct ClickCase {
    const char* name;
    std::vector<Gesture> gestures;
    int clicks;
};

TEST_F(WidgetsTest, ButtonClicksOnPressAndReleaseOverIt) {
    using K = PointerEventKind;
    // Both ends of the gesture count, the path between them does not: dragging out to kOff and
    // back still gives one click.
    const ClickCase cases[] = {
        {"press and release on it", {{K::Down, kOn}, {K::Up, kOn}}, 1},
        {"released elsewhere", {{K::Down, kOn}, {K::Up, kOff}}, 0},
        {"pressed elsewhere", {{K::Down, kOff}, {K::Up, kOn}}, 0},
        {"dragged out and back", {{K::Down, kOn}, {K::Drag, kOff}, {K::Drag, kOn}, {K::Up, kOn}}, 1},
        {"two clicks", {{K::Down, kOn}, {K::Up, kOn}, {K::Down, kOn}, {K::Up, kOn}}, 2},
        {"press only", {{K::Down, kOn}}, 0},
    };
    for (const auto& c : cases) {
        Object* o = Widget("Button");
        auto* button = o->AddComponent<Button>();
        int clicks = 0;
        Connection conn = button->onClick.Add([&] { ++clicks; });
        for (auto& g : c.gestures) {
            Events().QueuePointer(g.kind, 0, g.at);
            Step();
        }
        // Compared before the closing Up, so "press only" is judged while the pointer is still
        // down.
        EXPECT_EQ(clicks, c.clicks) << c.name;
        Up(kOff);  // leave no pointer held for the next case
        // The next case puts its button on the same spot, so this one is removed and a frame runs
        // first.
        o->Destroy();
        Step();
    }
}

struct InteractableCase {
    const char* name;
    bool buttonInteractable;
    bool groupInteractable;
    bool innerGroupIgnoresParents;
    bool groupChangedWhileHeld;
    int clicks;
};

TEST_F(WidgetsTest, NonInteractableButtonsAndGroupsSwallowClicks) {
    const InteractableCase cases[] = {
        {"interactable", true, true, false, false, 1},
        {"button off", false, true, false, false, 0},
        {"group off", true, false, false, false, 0},
        {"group off, inner group ignores it", true, false, true, false, 1},
        {"group switched off while held", true, true, false, true, 0},
    };
    for (const auto& c : cases) {
        Object* panel = canvas->CreateChild("Panel");
        panel->Rect().Stretch();
        auto* group = panel->AddComponent<CanvasGroup>();
        group->SetInteractable(c.groupInteractable);
        Object* holder = panel->CreateChild("Holder");
        holder->Rect().Stretch();
        // Sits between the panel's group and the button, so the button stays clickable although
        // the panel's group is off.
        if (c.innerGroupIgnoresParents) holder->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
        // Something clickable behind the button must not get the press either.
        auto* behind = Widget("Behind", holder)->AddComponent<Button>();
        // Made after Behind in the same holder and at the same place, so it lies on top and is the
        // one the pointer meets.
        auto* button = Widget("Button", holder)->AddComponent<Button>();
        button->SetInteractable(c.buttonInteractable);
        int clicks = 0, behindClicks = 0;
        Connection a = button->onClick.Add([&] { ++clicks; });
        Connection b = behind->onClick.Add([&] { ++behindClicks; });
        Down(kOn);
        // The press has already landed on an interactable button; the release must look at the
        // group again and give no click.
        if (c.groupChangedWhileHeld) group->SetInteractable(false);
        Up(kOn);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(behindClicks, 0) << c.name;
        panel->Destroy();
        Step();
    }
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndNotifiesOnlyOnChange) {
    Object* o = Widget("Toggle");
    auto* toggle = o->AddComponent<Toggle>();
    Object* check = o->CreateChild("Check");
    auto* checkImage = check->AddComponent<Image>();
    // The check is a child lying over the toggle; as a raycast target it could take the pointer
    // instead of it.
    checkImage->SetRaycastTarget(false);
    toggle->SetCheckGraphic(checkImage);
    std::vector<bool> changes;
    Connection conn = toggle->onValueChanged.Add([&](bool on) { changes.push_back(on); });
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FLOAT_EQ(checkImage->Alpha(), 0);

    Down(kOn);
    Up(kOn);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_FLOAT_EQ(checkImage->Alpha(), 1);
    toggle->SetIsOn(true);  // same value: nothing
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FLOAT_EQ(checkImage->Alpha(), 0);
    toggle->SetIsOn(true);
    Down(kOn);
    Up(kOff);  // not a click
    toggle->SetInteractable(false);
    Down(kOn);
    Up(kOn);
    // One true comes from the first click, the other from SetIsOn(true) after the silent reset to
    // false. The release at kOff and the click while not interactable add nothing.
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(WidgetsTest, SliderClampsDrivesItsFillAndFollowsThePointer) {
    // Slider 300 x 100 centred on kOn: x from 390 to 690. The fill area is the slider itself.
    Object* o = Widget("Slider");
    auto* slider = o->AddComponent<Slider>();
    Object* fill = o->CreateChild("Fill");
    fill->Rect().Stretch();
    slider->SetFillRect(&fill->Rect());
    std::vector<float> changes;
    Connection conn = slider->onValueChanged.Add([&](float v) { changes.push_back(v); });

    struct Case {
        float set, value, fill;
    };
    // The order matters: -2 clamps to 0, so the last case sets the value the slider already has
    // and must raise no change.
    const Case cases[] = {{0.25f, 0.25f, 0.25f}, {1.5f, 1, 1}, {-2, 0, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.value);
        EXPECT_FLOAT_EQ(fill->Rect().AnchorMax().x, c.fill);
        EXPECT_FLOAT_EQ(fill->Rect().AnchorMin().x, 0);
    }
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1, 0}));  // setting 0 again raised nothing
    // Both x anchors are now 0, which leaves no width, while the stretched height is still the
    // slider's 100.
    EXPECT_TRUE(Near(fill->Rect().Size(), Vec2{0, 100}));

    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    slider->SetWholeNumbers(true);
    slider->SetValue(12.5f);  // ties go to the even neighbour
    EXPECT_FLOAT_EQ(slider->Value(), 12);
    // (12 - 10) / (20 - 10) = 0.2, and the fill's right anchor follows this share, not the raw
    // value.
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.2f);
    EXPECT_FLOAT_EQ(fill->Rect().AnchorMax().x, 0.2f);
    Object* handle = o->CreateChild("Handle");
    slider->SetHandleRect(&handle->Rect());
    // Skipping the callback must not skip the visuals: 15 is halfway from 10 to 20, so fill and
    // handle both move to 0.5.
    slider->SetValueWithoutNotify(15);
    EXPECT_FLOAT_EQ(fill->Rect().AnchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(handle->Rect().AnchorMin().x, 0.5f);
    EXPECT_FLOAT_EQ(handle->Rect().AnchorMax().x, 0.5f);

    // With whole numbers on, the 17.5 expected below could not be reached.
    slider->SetWholeNumbers(false);
    changes.clear();
    // x is 615, three quarters along the 300 wide slider: 10 + 0.75 * 10 = 17.5.
    Down({390 + 0.75f * 300, 960});
    EXPECT_FLOAT_EQ(slider->Value(), 17.5f);
    // Far right of the slider's edge at 690: the held pointer keeps control and the value stops at
    // the maximum.
    Drag({2000, 960});
    EXPECT_FLOAT_EQ(slider->Value(), 20);
    Up({2000, 960});
    EXPECT_EQ(changes, (std::vector<float>{17.5f, 20}));

    slider->SetInteractable(false);
    // At the left edge a working slider would drop to 10; staying at 20 shows that the press was
    // ignored.
    Down({390, 960});
    Up({390, 960});
    EXPECT_FLOAT_EQ(slider->Value(), 20);
}

}  // namespace
}  // namespace gf
