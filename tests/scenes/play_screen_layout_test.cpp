// The play screen at the window shapes players use: read back from the scene inspector's dump, the
// title, the list, the board, the buttons (the top bar's too) and the pill of the selected letters
// must stay on the screen and clear of one another, and the board's letters must stay readable, on
// a small grid and on the largest one the levels use.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/scene_dump.h"
#include "board/cell.h"
#include "engine/core/object.h"
#include "engine/text/character_info.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/flow/game_flow_fixture.h"
#include "game/wordlist.h"
#include "scenes/play_screen_layout.h"

namespace gf {
namespace {

using Json = nlohmann::json;

struct Box {
    std::string name;
    float left, bottom, right, top;
};

Box BoxOf(const Json& object) {
    const Json& c = object["corners"];
    float xs[4], ys[4];
    for (int i = 0; i < 4; ++i) xs[i] = c[i][0].get<float>(), ys[i] = c[i][1].get<float>();
    return {object["name"].get<std::string>(), *std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
            *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4)};
}

bool HasComponent(const Json& object, const std::string& type) {
    for (const Json& c : object["components"])
        if (c.get<std::string>() == type) return true;
    return false;
}

// The play screen's parts as drawn: the elements by name and the board by its component.
struct ScreenParts {
    std::vector<Box> elements;
};

void Collect(const Json& object, ScreenParts& parts) {
    if (!object["activeInHierarchy"].get<bool>()) return;
    static const std::vector<std::string> kNamed = {"WordlistTitle",    "Wordlist",         "Coins",
                                                    "FreeGiftButton",   "FreeGiftTime",     "SettingsButton",
                                                    "RevealButtonSlot", "WindButtonSlot",   "LightningButtonSlot",
                                                    "SelectedValues"};
    std::string name = object["name"].get<std::string>();
    bool isBoard = HasComponent(object, "Board");
    if (isBoard || std::find(kNamed.begin(), kNamed.end(), name) != kNamed.end())
        parts.elements.push_back(BoxOf(object));
    if (isBoard) parts.elements.back().name = "Board";
    for (const Json& child : object["children"]) Collect(child, parts);
}

bool Overlap(const Box& a, const Box& b) {
    constexpr float kTouch = 0.5f;
    return a.left < b.right - kTouch && b.left < a.right - kTouch && a.bottom < b.top - kTouch &&
           b.bottom < a.top - kTouch;
}

struct Shape {
    int width, height;
    bool largestGrid;
};

class PlayScreenLayoutTest : public test::GameFlowTest, public ::testing::WithParamInterface<Shape> {
protected:
    // The largest grid of the packaged levels (10 columns, 12 rows) with the test level's words.
    static std::string LargestGridLevel() {
        std::string grid;
        const std::string small[5] = {"COTQC", "ADOGA", "TETST", "XFHJP", "YGIKR"};
        for (int x = 0; x < 10; ++x) {
            grid += x ? ",[" : "[";
            for (int y = 0; y < 12; ++y) {
                char letter = x < 5 && y < 5 ? small[x][static_cast<std::size_t>(y)]
                                             : static_cast<char>('K' + (x + y) % 10);
                grid += std::string(y ? "," : "") + "\"" + letter + "\"";
            }
            grid += "]";
        }
        return R"({"theme":"Level 1","words":[
            {"value":"CAT","firstCoordinates":{"x":0,"y":0},"lastCoordinates":{"x":2,"y":0}},
            {"value":"DOG","firstCoordinates":{"x":1,"y":1},"lastCoordinates":{"x":1,"y":3}},
            {"value":"TOT","firstCoordinates":{"x":0,"y":2},"lastCoordinates":{"x":2,"y":2}}],
            "grid":[)" +
               grid + "]}";
    }
};

TEST_P(PlayScreenLayoutTest, EverythingStaysOnScreenApartAndReadable) {
    const Shape shape = GetParam();
    if (shape.largestGrid) Write("LevelCollections/Level_Test_1.json", LargestGridLevel());
    Screen::Of(*engine).SetSize({static_cast<float>(shape.width), static_cast<float>(shape.height)});
    StartGame();
    ASSERT_FALSE(game->ShowsError());
    // Held across the whole top row, the selected letters show in their widest pill.
    Board& board = *game->GetRefs().board;
    auto& events = EventSystem::Of(*engine);
    events.QueuePointer(PointerEventKind::Down, 0, CellScreen({0, 0}));
    Step();
    events.QueuePointer(PointerEventKind::Drag, 0, CellScreen({board.Columns() - 1, 0}));
    Step(2);
    ASSERT_NE(game->CurrentSelectedValues(), nullptr);

    Json dump = Json::parse(app::DumpScene(*engine));
    ScreenParts parts;
    for (const Json& scene : dump["scenes"])
        if (scene["name"] != "Persistent")
            for (const Json& object : scene["objects"]) Collect(object, parts);

    std::vector<std::string> names;
    for (const Box& box : parts.elements) names.push_back(box.name);
    for (const char* required :
         {"WordlistTitle", "Wordlist", "Board", "Coins", "FreeGiftButton", "SettingsButton", "SelectedValues"})
        EXPECT_NE(std::find(names.begin(), names.end(), required), names.end()) << required << " not drawn";
    EXPECT_GE(parts.elements.size(), 10u) << "the three booster buttons are missing";

    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    for (const Box& box : parts.elements) {
        EXPECT_GE(box.left, -0.5f) << box.name;
        EXPECT_GE(box.bottom, -0.5f) << box.name;
        EXPECT_LE(box.right, w + 0.5f) << box.name;
        EXPECT_LE(box.top, h + 0.5f) << box.name;
    }
    for (std::size_t i = 0; i < parts.elements.size(); ++i)
        for (std::size_t j = i + 1; j < parts.elements.size(); ++j) {
            const Box& a = parts.elements[i];
            const Box& b = parts.elements[j];
            // The pill floats over the board's rim, above the letters, by design.
            bool pillOnBoard = (a.name == "SelectedValues" && b.name == "Board") ||
                               (a.name == "Board" && b.name == "SelectedValues");
            // The gift's countdown hangs on its button.
            bool giftBadge = (a.name == "FreeGiftButton" && b.name == "FreeGiftTime") ||
                             (a.name == "FreeGiftTime" && b.name == "FreeGiftButton");
            if (!pillOnBoard && !giftBadge) {
                EXPECT_FALSE(Overlap(a, b)) << a.name << " overlaps " << b.name;
            }
        }

    // The drawn height of the board's capitals in window pixels: from the baseline to the top of
    // the outline of the letters that neither overshoot nor dip (H, E, T, ...).
    float capital = std::numeric_limits<float>::max();
    int measured = 0;
    for (int x = 0; x < board.Columns(); ++x)
        for (int y = 0; y < board.Rows(); ++y) {
            Cell* cell = board.GetCell({x, y});
            if (!cell || !cell->GetObject().ActiveInHierarchy()) continue;
            Text& text = cell->GetText();
            const auto& characters = text.Characters();
            if (characters.empty() || !std::strchr("BDEFHIKLMNPRTXZ", static_cast<char>(characters[0].character)))
                continue;
            const CharacterInfo& c = characters[0];
            const Vec3 top = text.Rect().TransformPoint(c.topLeft);
            const Vec3 baseline = text.Rect().TransformPoint({c.origin.x, c.origin.y, 0});
            capital = std::min(capital, std::abs(top.y - baseline.y));
            ++measured;
        }
    ASSERT_GT(measured, 0);
    const float least = shape.width * shape.height < 720 * 1280 ? 22.0f : 24.0f;
    EXPECT_GE(capital, least) << "capital height in pixels";
}

std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
           (info.param.largestGrid ? "_largest" : "_small");
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, PlayScreenLayoutTest,
                         ::testing::Values(Shape{540, 960, false}, Shape{540, 960, true},
                                           Shape{1080, 1920, false}, Shape{1080, 1920, true},
                                           Shape{720, 1280, true}, Shape{1280, 720, false},
                                           Shape{1280, 720, true}, Shape{1920, 1080, true},
                                           Shape{1080, 2400, false}, Shape{1080, 2400, true}),
                         ShapeName);

TEST(PlayScreenShapeTest, WideArrangementOnlyWhereItShowsMore) {
    struct Case {
        Vec2 screen;
        bool wide;
    };
    for (Case c : {Case{{540, 960}, false}, Case{{1080, 2400}, false}, Case{{1000, 1000}, false},
                   Case{{1280, 720}, true}, Case{{1920, 1080}, true}, Case{{0, 0}, false}})
        EXPECT_EQ(PlayScreenLayout::PrefersWide(c.screen), c.wide) << c.screen.x << "x" << c.screen.y;
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

using KeptBarsTest = test::GameFlowTest;

// A found word's bar stays on its word when the window changes shape, both ways round.
TEST_F(KeptBarsTest, FoundWordBarsFollowTheCellsWhenTheWindowIsResized) {
    StartGame();
    DragCells({0, 0}, {2, 0});
    DragCells({1, 1}, {1, 3});
    StepSeconds(1.5);
    struct Word {
        CoordinatesInt first, last;
    };
    const Word words[] = {{{0, 0}, {2, 0}}, {{1, 1}, {1, 3}}};
    for (Vec2 size : {Vec2{1280, 720}, Vec2{1080, 2400}}) {
        Screen::Of(*engine).SetSize(size);
        Step(3);
        const auto& bars = game->GetRefs().board->Highlights();
        ASSERT_EQ(bars.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            Vec2 a = CellScreen(words[i].first), b = CellScreen(words[i].last);
            auto corners = bars[i]->GetRectTransform().GetWorldCorners();
            Vec2 centre = (corners[0].xy() + corners[2].xy()) * 0.5f;
            EXPECT_NEAR(centre.x, (a.x + b.x) / 2, 1.0f) << size.x << "x" << size.y << " bar " << i;
            EXPECT_NEAR(centre.y, (a.y + b.y) / 2, 1.0f) << size.x << "x" << size.y << " bar " << i;
            // Longer than the word's span, shorter than it plus one more cell.
            float length =
                std::max(std::abs((corners[2] - corners[0]).x), std::abs((corners[2] - corners[0]).y));
            float span = (b - a).Length();
            float cell = (CellScreen({1, 0}) - CellScreen({0, 0})).Length();
            EXPECT_GT(length, span) << size.x << "x" << size.y << " bar " << i;
            EXPECT_LT(length, span + cell) << size.x << "x" << size.y << " bar " << i;
        }
    }
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

class ListAfterOutroTest : public test::GameFlowTest, public ::testing::WithParamInterface<Shape> {};

// The list slides off to the right at a level's end; in a wide window that slide ends with the card
// still at the screen's right edge, where no empty card may stay behind the level-complete dialog.
TEST_P(ListAfterOutroTest, NoEmptyListCardStaysOnTheScreenBetweenLevels) {
    const Vec2 size{static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    Screen::Of(*engine).SetSize(size);
    StartGame();
    DragCells({0, 0}, {2, 0});
    DragCells({1, 1}, {1, 3});
    DragCells({0, 2}, {2, 2});
    Board& board = *game->GetRefs().board;
    // The outro has played and the board is cleared: the dialog step.
    ASSERT_TRUE(StepUntil([&] { return !board.HasCells(); }, 20));
    Step(2);
    Object& list = game->GetRefs().wordlist->GetObject();
    auto* card = list.GetComponent<Image>();
    ASSERT_NE(card, nullptr);
    auto corners = list.Rect().GetWorldCorners();
    bool onScreen = corners[2].x > 0 && corners[0].x < size.x && corners[2].y > 0 && corners[0].y < size.y;
    EXPECT_FALSE(onScreen && list.ActiveInHierarchy() && card->Enabled()) << "an empty list card is drawn";

    // The next level's list shows its card again.
    ASSERT_TRUE(StepUntil([&] { return board.HasCells(); }, 20));
    StepSeconds(test::timing::kIntro + 0.25);
    EXPECT_TRUE(card->Enabled());
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, ListAfterOutroTest,
                         ::testing::Values(Shape{540, 960, false}, Shape{1280, 720, false},
                                           Shape{1920, 1080, false}),
                         ShapeName);

}  // namespace
}  // namespace gf
