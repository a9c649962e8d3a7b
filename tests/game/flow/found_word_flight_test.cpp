// A found word's letters fly from the board to the list across the band where the selected-letters
// pill floats. With the packaged timings the pill fades at once: it is mostly gone when the first
// letter reaches it (a top-row letter of a large grid starts right under it) and gone a frame
// later, so the flying letters never tangle with the pill's own copy of the word.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/text/character_info.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/flow/game_flow_fixture.h"
#include "game/selected_values.h"
#include "ui/rounded_image.h"

namespace gf {
namespace {

using FoundWordFlightTest = test::GameFlowTest;

struct Span {
    float left, bottom, right, top;
};

Span SpanOf(const RectTransform& rect) {
    auto corners = rect.GetWorldCorners();
    Span s{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec3& c : corners) {
        s.left = std::min(s.left, c.x);
        s.right = std::max(s.right, c.x);
        s.bottom = std::min(s.bottom, c.y);
        s.top = std::max(s.top, c.y);
    }
    return s;
}

// The drawn glyph of a flying letter, in the world.
Span GlyphSpan(Text& text) {
    Span s{1e9f, 1e9f, -1e9f, -1e9f};
    for (const CharacterInfo& c : text.Characters())
        for (Vec3 p : {c.bottomLeft, c.topLeft, c.topRight, c.bottomRight}) {
            Vec3 w = text.Rect().TransformPoint(p);
            s.left = std::min(s.left, w.x);
            s.right = std::max(s.right, w.x);
            s.bottom = std::min(s.bottom, w.y);
            s.top = std::max(s.top, w.y);
        }
    return s;
}

// More than touching: two pixels in from each edge.
bool Overlap(const Span& a, const Span& b) {
    constexpr float kTouch = 2;
    return a.left < b.right - kTouch && b.left < a.right - kTouch && a.bottom < b.top - kTouch &&
           b.bottom < a.top - kTouch;
}

TEST_F(FoundWordFlightTest, LettersCrossThePillsBandOnlyOnceItHasFaded) {
    std::ifstream packaged(test::SourceDir() / "assets/Configuration/configuration_data.json");
    std::stringstream text;
    text << packaged.rdbuf();
    Write("Configuration/configuration_data.json", text.str());
    StartGame();

    struct Case {
        CoordinatesInt from, to;
    };
    // The top row starts right under the pill; a column and a lower row start further away.
    for (Case c : {Case{{0, 0}, {2, 0}}, Case{{1, 1}, {1, 3}}, Case{{0, 2}, {2, 2}}}) {
        auto& events = EventSystem::Of(*engine);
        Vec2 a = CellScreen(c.from), b = CellScreen(c.to);
        events.QueuePointer(PointerEventKind::Down, 0, a);
        Step();
        events.QueuePointer(PointerEventKind::Drag, 0, b);
        Step(2);
        SelectedValues* pill = game->CurrentSelectedValues();
        ASSERT_NE(pill, nullptr);
        Ref<SelectedValues> panel(pill);
        const RoundedImage* image = pill->GetRefs().panelImage;
        const CanvasGroup* group = pill->GetRefs().canvasGroup;
        ASSERT_TRUE(image && group);
        const Span pillSpan = SpanOf(image->Rect());
        events.QueuePointer(PointerEventKind::Up, 0, b);
        Step();

        Object& layer = game->GetRefs().overlayRectTransform->GetObject();
        int letterFrames = 0;
        for (int frame = 0; frame < 60 && panel.Get(); ++frame) {
            for (auto& child : layer.Children()) {
                Text* letter = child->GetComponent<Text>();
                if (!letter || letter->Alpha() <= 0) continue;
                ++letterFrames;
                if (Overlap(GlyphSpan(*letter), pillSpan)) {
                    EXPECT_LE(group->Alpha(), 0.35f) << "a letter of the word at " << c.from.x << "," << c.from.y
                                                    << " crosses the pill, frame " << frame << " glyph "
                                                    << GlyphSpan(*letter).bottom << ".." << GlyphSpan(*letter).top
                                                    << " pill " << pillSpan.bottom << ".." << pillSpan.top
                                                    << " alpha " << group->Alpha();
                }
            }
            Step();
        }
        EXPECT_GT(letterFrames, 0) << "no letter flew";
        StepSeconds(1);
    }
}

}  // namespace
}  // namespace gf
