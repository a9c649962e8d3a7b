#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/board_builder.h"
#include "board/board_container.h"
#include "content/configuration_data.h"
#include "content/level.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"
#include "ui/audio.h"

namespace gf::test {

// The tutorial's side of the board: records the colours it is told, offers a mask when given one.
struct FakeBoardTutorial : IBoardTutorial {
    std::vector<Color> told;
    const RectTransform* mask = nullptr;
    void SetColor(Color color) override { told.push_back(color); }
    const RectTransform* HighlightMask() const override { return mask; }
};

// The word check: answers with `answer`, or refuses while it has none.
struct FakeSelectionConfirmer : ISelectionConfirmer {
    std::function<bool(const BoardSelection&)> answer;
    bool ValuesSelectedConfirmed(const BoardSelection& selection) override {
        return answer && answer(selection);
    }
};

// Each axis is compared by itself and a difference of exactly eps passes. A NaN fails, because its
// comparison is false.
inline ::testing::AssertionResult Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
    if (std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// Alpha counts as well, so equal colours of different opacity are not near.
inline ::testing::AssertionResult Near(Color a, Color b, float eps = 1e-5f) {
    if (std::abs(a.r - b.r) <= eps && std::abs(a.g - b.g) <= eps && std::abs(a.b - b.b) <= eps &&
        std::abs(a.a - b.a) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs (" << b.r << ", " << b.g
           << ", " << b.b << ", " << b.a << ")";
}

// A grid of `columns` x `rows` letters A, B, C ... counted column by column.
inline Level::Grid MakeGrid(int columns, int rows) {
    // The outer index is the column, so a cell is values[x][y].
    std::vector<std::vector<std::string>> values(columns, std::vector<std::string>(rows));
    // With 3 x 2, cell (1, 0) gets 1 * 2 + 0 = 2, the letter C. Letters repeat after 26 cells:
    // with 8 rows, cell (3, 2) gives 26 % 26 = 0, A again.
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            values[x][y] = std::string(1, static_cast<char>('A' + (x * rows + y) % 26));
    return Level::Grid(std::move(values));
}

// The main scene's board in a `bandSize` band of a 1080 x 1920 canvas, built by BuildBoard.
class BoardTest : public EngineTest {
protected:
    explicit BoardTest(Vec2 bandSize = {1000, 1000}, int margin = 0, float fontWeight = 4,
                       float paddingWeight = 1) {
        config.sound.characterSelect = "Sounds/character_select";
        config.sound.boardPuff = "Sounds/board_puff";
        canvas = Create("Canvas");
        canvas->AddComponent<Canvas>();
        band = canvas->CreateChild("Band");
        // Zero anchors and a zero pivot make the anchored position the band's bottom-left corner,
        // which the geometry tests add their offsets to.
        band->Rect().SetAnchors({0, 0}, {0, 0});
        band->Rect().SetPivot({0, 0});
        band->Rect().SetSizeDelta(bandSize);
        band->Rect().SetAnchoredPosition(kBandOrigin);
        BoardStyle style;
        style.margin = margin;
        style.fontWeight = fontWeight;
        style.paddingWeight = paddingWeight;
        parts = BuildBoard(*band, config, style);
        board = parts.board;
        Audio::Played(*engine).Add([this](const std::string& clip) { sounds.push_back(clip); }).Release();
        // Both lists grow together, so the same index in each describes one report.
        board->ValuesSelected.AddPermanent([this](const Board::Selection& s, Color c) {
            selections.push_back(s);
            selectionColors.push_back(c);
        });
        Step();  // starts the board (scale 0, idle timer)
    }

    // Builds the level's grid and shows the board at full size, as after the intro.
    void Initialize(int columns, int rows, std::vector<CoordinatesInt> unneeded = {}) {
        board->Initialize(MakeGrid(columns, rows), unneeded);
        // The board and its new cells start at scale 0, which would collapse the cells' world
        // positions onto one point.
        board->Rect().SetLocalScale(1.0f);
        for (auto& column : board->Cells())
            for (Cell* cell : column) cell->GetRectTransform().SetLocalScale(1.0f);
    }

    // The board's word check, bound beside the seams already bound; set its answer.
    FakeSelectionConfirmer& Confirmer() {
        Board::Seams seams = board->BoundSeams();
        seams.selectionConfirmer = &confirmer;
        board->BindSeams(seams);
        return confirmer;
    }

    Vec2 Screen(CoordinatesInt layout) const { return board->GetCellWorldPosition(layout).xy(); }

    EventSystem& Events() { return EventSystem::Of(*engine); }
    // The event is only queued until Step runs, so stepping here lets callers check its effects
    // right after the call.
    void Down(Vec2 p, int id = 0) {
        Events().QueuePointer(PointerEventKind::Down, id, p);
        Step();
    }
    void Move(Vec2 p, int id = 0) {
        Events().QueuePointer(PointerEventKind::Drag, id, p);
        Step();
    }
    void Up(Vec2 p, int id = 0) {
        Events().QueuePointer(PointerEventKind::Up, id, p);
        Step();
    }
    // Layout coordinates of a selection, which holds grid coordinates.
    std::vector<CoordinatesInt> Layout(const Board::Selection& selection) const {
        // FlipY is its own inverse, so it also turns grid rows into layout rows.
        std::vector<CoordinatesInt> out;
        for (const auto& v : selection) out.push_back(board->FlipY(v.Coordinates));
        return out;
    }
    int CountSounds(const std::string& clip) const {
        int n = 0;
        for (auto& s : sounds) n += s == clip ? 1 : 0;
        return n;
    }

    // An origin away from zero makes a conversion that drops the band's position fail.
    static constexpr Vec2 kBandOrigin{40, 300};

    ConfigurationData config;
    FakeSelectionConfirmer confirmer;
    Object* canvas = nullptr;
    Object* band = nullptr;
    BoardParts parts;
    Board* board = nullptr;
    std::vector<std::string> sounds;
    std::vector<Board::Selection> selections;
    std::vector<Color> selectionColors;
};

}  // namespace gf::test
