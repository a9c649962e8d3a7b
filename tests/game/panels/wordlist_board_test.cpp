#include <gtest/gtest.h>

#include "board/board.h"
#include "board/board_builder.h"
#include "content/configuration_data.h"
#include "content/level.h"
#include "engine/core/object.h"
#include "game/wordlist.h"
#include "game/wordlist_builder.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

class WordlistOnBoardTest : public test::EngineTest {
protected:
    WordlistOnBoardTest() {
        column->Rect().SetSizeDelta({1000, 1920});
        Object* boardArea = column->CreateChild("BoardArea");
        boardArea->Rect().Stretch();
        boardArea->Rect().SetOffsetMin({0, 280});
        boardArea->Rect().SetOffsetMax({0, -620});
        board = BuildBoard(*boardArea, config);
        list = BuildWordlist(*column, config, board.board, board.highlightTemplate);
        Step();
    }
    static Level::Grid Grid(int columns, int rows) {
        std::vector<std::vector<std::string>> cells(columns, std::vector<std::string>(rows, "A"));
        return Level::Grid(cells);
    }

    ConfigurationData config;
    Object* column = Create("Column");
    BoardParts board;
    WordlistParts list;
};

TEST_F(WordlistOnBoardTest, ListKeepsTheBoardsLeftAndRightEdgesAsTheBoardResizes) {
    RectTransform& own = list.wordlist->Rect();
    float bottom = own.OffsetMin().y, top = own.OffsetMax().y;
    // Tall grids, so that the height sets the cell size and leaves spare width at the sides.
    for (int columns : {4, 6}) {
        board.board->Initialize(Grid(columns, 9), {});
        Step();
        const RectTransform& boardRect = board.board->Rect();
        ASSERT_GT(boardRect.OffsetMin().x, 0.0f) << columns;  // a narrow grid leaves spare width
        EXPECT_FLOAT_EQ(own.OffsetMin().x, boardRect.OffsetMin().x) << columns;
        EXPECT_FLOAT_EQ(own.OffsetMax().x, boardRect.OffsetMax().x) << columns;
        EXPECT_FLOAT_EQ(own.OffsetMin().y, bottom);
        EXPECT_FLOAT_EQ(own.OffsetMax().y, top);
        EXPECT_FLOAT_EQ(own.WorldPosition().x, boardRect.WorldPosition().x);
    }
}

TEST_F(WordlistOnBoardTest, AListStartedAfterTheBoardWasLaidOutTakesItsEdgesAtOnce) {
    board.board->Initialize(Grid(4, 9), {});
    Step();
    WordlistParts late = BuildWordlist(*column, config, board.board, board.highlightTemplate);
    Step();
    EXPECT_FLOAT_EQ(late.wordlist->Rect().OffsetMin().x, board.board->Rect().OffsetMin().x);
    EXPECT_FLOAT_EQ(late.wordlist->Rect().OffsetMax().x, board.board->Rect().OffsetMax().x);
}

TEST_F(WordlistOnBoardTest, ADestroyedListNoLongerFollowsTheBoard) {
    EXPECT_EQ(board.board->Resized.Count(), 1u);
    list.wordlist->GetObject().Destroy();
    Step();
    EXPECT_EQ(board.board->Resized.Count(), 0u);
    board.board->Initialize(Grid(5, 5), {});
    Step();
}

}  // namespace
}  // namespace gf
