/*
 * Builds a board and its word list under one column and checks that they stay in step. The fixture
 * makes the board first, because the list builder takes the board and its highlight template. Each
 * test then gives the board a grid, steps the engine and compares the two rects, the characters'
 * world points or the count of Resized listeners. The grid's shape is the only input that changes
 * the widths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "board/board_builder.h"
#include "content/configuration_data.h"
#include "content/level.h"
#include "content/word.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/word_map.h"
#include "game/wordlist.h"
#include "game/wordlist_builder.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

class WordlistOnBoardTest : public test::EngineTest {
protected:
    // The board area is stretched over the 1000 by 1920 column and then cut by 280 below and 620
    // above, which leaves 1000 by 1020 for the grid.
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
    // The outer vector holds columns, so Grid(4, 9) is four vectors of nine cells. Every cell is
    // "A" because these tests depend only on the grid's shape.
    static Level::Grid Grid(int columns, int rows) {
        std::vector<std::vector<std::string>> cells(columns, std::vector<std::string>(rows, "A"));
        return Level::Grid(cells);
    }

    ConfigurationData config;
    // Created by its initializer, so it exists when the constructor body sizes it. The two members
    // below stay default until that body fills them.
    Object* column = Create("Column");
    BoardParts board;
    WordlistParts list;
};

TEST_F(WordlistOnBoardTest, ListKeepsTheBoardsLeftAndRightEdgesAsTheBoardResizes) {
    RectTransform& own = list.wordlist->Rect();
    // Taken before the first grid is set, so the loop can show that a resize leaves the vertical
    // offsets alone.
    float bottom = own.OffsetMin().y, top = own.OffsetMax().y;
    // Tall grids, so that the height sets the cell size and leaves spare width at the sides.
    for (int columns : {4, 6}) {
        // Spacing aside, 9 rows in 1020 units allow about 113 per cell, while 6 columns in 1000
        // would allow about 167, so the height is the limit.
        board.board->Initialize(Grid(columns, 9), {});
        Step();
        const RectTransform& boardRect = board.board->Rect();
        // With no spare width, the comparisons below could pass for a list that never moved.
        ASSERT_GT(boardRect.OffsetMin().x, 0.0f) << columns;  // a narrow grid leaves spare width
        EXPECT_FLOAT_EQ(own.OffsetMin().x, boardRect.OffsetMin().x) << columns;
        EXPECT_FLOAT_EQ(own.OffsetMax().x, boardRect.OffsetMax().x) << columns;
        EXPECT_FLOAT_EQ(own.OffsetMin().y, bottom);
        EXPECT_FLOAT_EQ(own.OffsetMax().y, top);
        // The two rects have different parents, so equal offsets alone do not prove that they line
        // up on screen.
        EXPECT_FLOAT_EQ(own.WorldPosition().x, boardRect.WorldPosition().x);
    }
}

// The resize is over before the second list exists, so that list has to read the board's edges
// itself instead of waiting for the event.
TEST_F(WordlistOnBoardTest, AListStartedAfterTheBoardWasLaidOutTakesItsEdgesAtOnce) {
    board.board->Initialize(Grid(4, 9), {});
    Step();
    WordlistParts late = BuildWordlist(*column, config, board.board, board.highlightTemplate);
    Step();
    EXPECT_FLOAT_EQ(late.wordlist->Rect().OffsetMin().x, board.board->Rect().OffsetMin().x);
    EXPECT_FLOAT_EQ(late.wordlist->Rect().OffsetMax().x, board.board->Rect().OffsetMax().x);
}

// The found word's letters fly to GetCharacterWorldPosition(FirstCharacterIndex + i): with wide
// gaps, whole words and balanced lines, each of those points must still be the middle of that very
// letter in the list, and a word must sit on one line.
TEST_F(WordlistOnBoardTest, FlightTargetsAreTheWordsOwnLettersWhateverTheLinesBreak) {
    const std::vector<std::string> six{"PIG", "KID", "LAMB", "COW", "HORSE", "DUCK"};
    const std::vector<std::string> twelve{"ACCORDION", "TRUMPET",   "CLARINET",  "CELLO", "GUITAR", "VIOLIN",
                                          "TRIANGLE",  "XYLOPHONE", "HARMONICA", "OBOE",  "FLUTE",  "PIANO"};
    const std::vector<std::string> fourteen{"DAFFODIL", "BLUEBELL", "SUNFLOWER", "POPPY", "VIOLET",
                                            "TULIP",    "GATE",     "SPADE",     "LAWN",  "LILY",
                                            "POND",     "LAVENDER", "ROSE",      "FENCE"};
    const struct Case {
        const char* name;
        std::vector<std::string> words;
        int columns, rows;  // the grid sets the list's width
    } cases[] = {
        {"six, wide", six, 12, 10},
        {"twelve long, wide", twelve, 12, 10},
        {"fourteen, wide", fourteen, 12, 10},
        {"fourteen, narrow", fourteen, 3, 10},
        {"one word, narrow", {"HELICOPTER"}, 3, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board.board->Initialize(Grid(c.columns, c.rows), {});
        WordMap words;
        int next = 0;
        for (const std::string& w : c.words) {
            Word word;
            word.Value.value = w;
            word.FirstCharacterIndex = next;
            // The extra 1 is the separating space: PIG starts at 0, KID at 4, LAMB at 8 and COW at
            // 13.
            next += static_cast<int>(w.size()) + 1;
            words.Add(std::move(word));
        }
        list.wordlist->Initialize("Title", Color::White(), words);
        // At scale zero all letters would fall on one point and the check for growing x would
        // fail.
        list.wordlist->Rect().SetLocalScale(1.0f);  // as after the intro
        Step();
        Text& text = *list.text;
        const RectTransform& textRect = text.Rect();
        for (const Word* word : words.ConstWords()) {
            const auto& ch = text.Characters();
            // at() throws on an index past the end, so a wrong first index fails the test instead
            // of reading stray memory.
            int line = ch.at(word->FirstCharacterIndex).line;
            float previousX = -1e9f;
            for (int i = 0; i < Wordlist::CharacterLength(*word); ++i) {
                const CharacterInfo& info = ch.at(word->FirstCharacterIndex + i);
                EXPECT_EQ(info.character, static_cast<char32_t>(word->Value.value[i])) << word->Value.value;
                EXPECT_EQ(info.line, line) << word->Value.value << " is cut";
                Vec3 target = list.wordlist->GetCharacterWorldPosition(word->FirstCharacterIndex + i);
                // The expected middle is worked out from two opposite corners of the letter's box,
                // independently of the method under test.
                Vec3 bl = textRect.TransformPoint(info.bottomLeft),
                     tr = textRect.TransformPoint(info.topRight);
                EXPECT_NEAR(target.x, (bl.x + tr.x) / 2, 1e-3f) << word->Value.value << " " << i;
                EXPECT_NEAR(target.y, (bl.y + tr.y) / 2, 1e-3f) << word->Value.value << " " << i;
                EXPECT_GT(target.x, previousX) << word->Value.value << " " << i;
                previousX = target.x;
            }
        }
    }
}

TEST_F(WordlistOnBoardTest, ADestroyedListNoLongerFollowsTheBoard) {
    EXPECT_EQ(board.board->Resized.Count(), 1u);
    list.wordlist->GetObject().Destroy();
    Step();
    EXPECT_EQ(board.board->Resized.Count(), 0u);
    // Resizes the board once more with the list gone. There is nothing to compare: the test passes
    // if no stale callback runs into the destroyed list.
    board.board->Initialize(Grid(5, 5), {});
    Step();
}

}  // namespace
}  // namespace gf
