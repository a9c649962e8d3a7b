#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/render_system.h"

namespace gf {
namespace {

// The board in the main scene's band (1000 x 1020, 280 above the bottom of the 1080 x 1920 canvas).
class BoardRenderTest : public test::BoardTest {
protected:
    BoardRenderTest() : BoardTest({1000, 1020}, 20) { band->Rect().SetAnchoredPosition({40, 280}); }

    static Level::Grid Letters() {
        const std::vector<std::string> rows = {
            "GLYPHSAT", "RIVERLOC", "AXEQUIET", "NOBLEMAP", "DUSKWIND", "TOWERFOG", "MAPLEJAR", "QUARTZEN",
        };
        std::vector<std::vector<std::string>> columns(8, std::vector<std::string>(8));
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) columns[x][y] = std::string(1, rows[y][x]);
        return Level::Grid(std::move(columns));
    }
};

TEST_F(BoardRenderTest, FoundWordBarAndLiveDragDrawOverTheCard) {
    board->Initialize(Letters(), {});
    board->GetIntroAnimation();
    StepSeconds(1.1);
    Confirmer().answer = [](const Board::Selection& s) { return s.size() == 5; };
    // "GLYPH" along the top row (layout row 7), then let its pop settle.
    Down(Screen({0, 7}));
    Move(Screen({4, 7}));
    Up(Screen({4, 7}));
    StepSeconds(3);
    // A drag in progress down the diagonal.
    Down(Screen({1, 6}));
    Move(Screen({4, 3}));
    StepSeconds(0.3);

    OffscreenRenderer frame(1080, 1920);
    ASSERT_TRUE(frame.IsValid());
    RenderSystem::Of(*engine).DrawTo(*engine, frame);
    std::filesystem::path png = test::BinaryDir() / "board_render.png";
    ASSERT_TRUE(frame.SavePng(png));
    auto at = [&](Vec2 p) { return frame.ReadPixel(static_cast<int>(p.x), 1919 - static_cast<int>(p.y)); };

    // Between two letters of the found word: the bar's colour over the white card.
    Color found = board->Highlights().front()->GetColor();
    Color32 expected = ToColor32(Lerp(Color{1, 1, 1, 1}, found.WithAlpha(1), found.a));
    Color32 seen = at((Screen({1, 7}) + Screen({2, 7})) * 0.5f);
    EXPECT_NEAR(seen.r, expected.r, 16);
    EXPECT_NEAR(seen.g, expected.g, 16);
    EXPECT_NEAR(seen.b, expected.b, 16);
    // The card at rest is near white, the outside of the card is the clear colour.
    Color32 card = at((Screen({6, 0}) + Screen({7, 0})) * 0.5f);
    EXPECT_GT(card.r, 220);
    EXPECT_GT(card.b, 220);
    Color32 outside = at({20, 1800});
    Color32 clear = ToColor32(RenderSystem::Of(*engine).ClearColor());
    EXPECT_EQ(outside.r, clear.r);
}

}  // namespace
}  // namespace gf
