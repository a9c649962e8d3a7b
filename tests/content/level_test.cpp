/*
 * Checks the parts of a word-search level, namely coordinates, words laid along a line and the
 * grid of letters, and then the reading of whole levels. Level::Parse takes JSON text and a
 * resource name to use in its errors; Level::Load finds a level by its resource path, as a file of
 * its own or as the n-th level in a collection's pack. Both return either a level or an error, and
 * the failure tests look in that error for the fault. Load failures are also looked for in the
 * captured log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "content/coordinates_int.h"
#include "content/level.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

std::filesystem::path Fixtures() {
    return test::SourceDir() / "tests/content/fixtures";
}

TEST(CoordinatesIntTest, ValueEqualityAndHash) {
    CoordinatesInt a{3, 4};
    EXPECT_EQ(a, (CoordinatesInt{3, 4}));
    EXPECT_NE(a, (CoordinatesInt{4, 3}));
    EXPECT_EQ(a.GetHashCode(), 7);
    // Equal values must hash alike, or a lookup in an unordered container would miss them. Unequal
    // values may share a hash, so no test asks for different ones.
    EXPECT_EQ(std::hash<CoordinatesInt>{}(a), std::hash<CoordinatesInt>{}(CoordinatesInt{3, 4}));
}

TEST(LevelWordTest, DirectionAndCells) {
    struct Case {
        CoordinatesInt first, last, direction;
        std::vector<CoordinatesInt> cells;
    };
    // The direction is a step of one cell, with each part -1, 0 or 1, not the whole distance:
    // {2,5} to {2,1} gives {0,-1}. The cells include both ends, so a distance of 4 gives 5 cells.
    // A word whose ends are equal has the step {0,0} and must still give its one cell and stop.
    const Case cases[] = {
        {{2, 5}, {2, 1}, {0, -1}, {{2, 5}, {2, 4}, {2, 3}, {2, 2}, {2, 1}}},
        {{0, 0}, {4, 4}, {1, 1}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {{3, 3}, {3, 3}, {0, 0}, {{3, 3}}},
        {{3, 0}, {0, 3}, {-1, 1}, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
    };
    for (const auto& c : cases) {
        // The value can stay empty because direction and cells come from the coordinates alone.
        Level::Word word{"", c.first, c.last};
        EXPECT_EQ(word.GetDirection(), c.direction) << c.first.x << "," << c.first.y;
        EXPECT_EQ(word.GetCells(), c.cells);
    }
}

TEST(LevelTest, GridIsColumnsFromLeftEachFromTheTop) {
    // Builds 8 columns of 10 equal letters, A in column 0 up to H in column 7. If the outer array
    // were taken for rows, the grid would come out 10 wide and 8 high and the size checks would
    // fail.
    std::string grid;
    for (int x = 0; x < 8; ++x) {
        grid += x ? "," : "";
        grid += "[";
        for (int y = 0; y < 10; ++y) grid += std::string(y ? "," : "") + "\"" + char('A' + x) + "\"";
        grid += "]";
    }
    // Top-left and bottom-right letters differ from the rest of their column.
    std::string text = R"({"theme":"T","words":[{"value":"A","firstCoordinates":{"x":0,"y":0},)"
                       R"("lastCoordinates":{"x":0,"y":0}}],"grid":[)" +
                       grid + "]}";
    auto level = Level::Parse(text, "Test/level");
    ASSERT_TRUE(level) << level.error;
    EXPECT_EQ(level->grid.Width(), 8);
    EXPECT_EQ(level->grid.Height(), 10);
    EXPECT_EQ(level->grid.At(0, 0), "A");
    EXPECT_EQ(level->grid.At(0, 9), "A");
    EXPECT_EQ(level->grid.At(7, 9), "H");
    // Indices start at 0, so {7,9} is the last cell of an 8x10 grid and x = 8 is already outside.
    EXPECT_TRUE(level->grid.Contains({7, 9}));
    EXPECT_FALSE(level->grid.Contains({8, 0}));
}

TEST(LevelTest, LoadsAPackagedLevelFile) {
    Resources resources(Fixtures());
    auto level = Level::Load(resources, "LevelCollections/Level_Fruit_1");
    ASSERT_TRUE(level) << level.error;
    EXPECT_EQ(level->theme, "Fruit salad");
    ASSERT_EQ(level->words.size(), 3u);
    EXPECT_EQ(level->words[0].value, "FIG");
    EXPECT_EQ(level->words[1].value, "KIWI");
    // A word may run against the axis: KIWI goes from x = 3 down to x = 0 in row 3, and its K lies
    // at the first coordinates, not at the smaller ones.
    EXPECT_EQ(level->words[1].firstCoordinates, (CoordinatesInt{3, 3}));
    EXPECT_EQ(level->words[1].lastCoordinates, (CoordinatesInt{0, 3}));
    EXPECT_EQ(level->words[2].value, "PEA");
    EXPECT_EQ(level->grid.At(3, 3), "K");
}

TEST(LevelTest, BadLevelFilesAreReportedWithTheResourceAndTheFault) {
    // Three columns of two letters, so CAT is read across the top row at {0,0}, {1,0} and {2,0}.
    // The cases reuse this good word and grid and spoil one part, so that the expected message has
    // a single cause.
    const std::string grid = R"("grid":[["C","X"],["A","X"],["T","X"]])";
    const std::string cat =
        R"({"value":"CAT","firstCoordinates":{"x":0,"y":0},"lastCoordinates":{"x":2,"y":0}})";
    struct Case {
        std::string text;
        std::string fragment;
    };
    // From {0,0} to {2,1} is two steps across and one down, neither along an axis nor diagonal.
    // From {1,0} to {3,0} has the right length, but x = 3 is outside a grid 3 wide. In messages
    // grid[2][0] is column 2, row 0, the same order as At(x, y).
    const Case cases[] = {
        {"{\"theme\":", "not valid JSON"},
        {"[1,2]", "not an object"},
        {R"({"theme":5,"words":[)" + cat + "]," + grid + "}", "\"theme\""},
        {R"({"words":[)" + cat + "]}", "\"grid\""},
        {R"({"words":[)" + cat + R"(],"grid":[["C","X"],["A"],["T","X"]]})", "rectangular"},
        {R"({"words":[)" + cat + R"(],"grid":[["CC","X"],["A","X"],["T","X"]]})", "grid[0][0]"},
        {R"({"words":[],)" + grid + "}", "\"words\""},
        {R"({"words":[)" + cat + "," + cat + "]," + grid + "}", "listed twice"},
        {R"({"words":[{"value":"CAT","firstCoordinates":{"x":0,"y":0}}],)" + grid + "}", "lastCoordinates"},
        {R"({"words":[{"value":"CAT","firstCoordinates":{"x":0,"y":0},"lastCoordinates":{"x":1.5,"y":0}}],)" +
             grid + "}",
         "lastCoordinates"},
        {R"({"words":[{"value":"CAT","firstCoordinates":{"x":0,"y":0},"lastCoordinates":{"x":2,"y":1}}],)" +
             grid + "}",
         "straight line"},
        {R"({"words":[{"value":"CAT","firstCoordinates":{"x":1,"y":0},"lastCoordinates":{"x":3,"y":0}}],)" +
             grid + "}",
         "leaves the 3x2 grid"},
        {R"({"words":[{"value":"CAX","firstCoordinates":{"x":0,"y":0},"lastCoordinates":{"x":2,"y":0}}],)" +
             grid + "}",
         "grid[2][0] is \"T\", not \"X\""},
    };
    // What a hostile file may ask for: a grid, a word list or a title too big to play.
    auto columns = [](int count, int rows) {
        // Writes the member as JSON text: columns(2, 1) gives "grid":[["A"],["A"]].
        std::string out = "\"grid\":[";
        for (int x = 0; x < count; ++x) {
            out += x ? ",[" : "[";
            for (int y = 0; y < rows; ++y) out += y ? ",\"A\"" : "\"A\"";
            out += "]";
        }
        return out + "]";
    };
    // The values W0 to W256 all differ, so the duplicate check cannot be what refuses them. None
    // would fit its single cell either, so the expected message also shows that the count is
    // checked before the words are.
    std::string manyWords;
    for (int i = 0; i < 257; ++i) {
        // Appended piece by piece: GCC 12 at -O2 warns falsely (-Wrestrict) on "literal" + string.
        if (i) manyWords += ',';
        manyWords += R"({"value":"W)";
        manyWords += std::to_string(i);
        manyWords += R"(","firstCoordinates":{"x":0,"y":0},"lastCoordinates":{"x":0,"y":0}})";
    }
    // AAA lies across the top row of the grids that columns makes, which leaves the size as the
    // only fault.
    const std::string aaa =
        R"({"value":"AAA","firstCoordinates":{"x":0,"y":0},"lastCoordinates":{"x":2,"y":0}})";
    // In the first 32-bit case the ends are 4294967295 columns apart, where CAT needs 2; in 32
    // bits that difference would wrap to -1. In the second it is -2, right for three letters, so
    // the line check passes and the grid bounds must refuse the word.
    const Case limits[] = {
        {R"({"words":[)" + aaa + "]," + columns(65, 3) + "}", "65 columns, more than 64"},
        {R"({"words":[)" + aaa + "]," + columns(3, 65) + "}", "65 rows, more than 64"},
        {R"({"words":[)" + manyWords + "]," + grid + "}", "257 words, more than 256"},
        {R"({"theme":")" + std::string(129, 'T') + R"(","words":[)" + cat + "]," + grid + "}",
         "longer than 128 bytes"},
        // Coordinates at the ends of the 32-bit range must not overflow the line check.
        {R"({"words":[{"value":"CAT","firstCoordinates":{"x":-2147483648,"y":0},)"
         R"("lastCoordinates":{"x":2147483647,"y":0}}],)" +
             grid + "}",
         "straight line"},
        {R"({"words":[{"value":"CAT","firstCoordinates":{"x":2147483647,"y":-2147483648},)"
         R"("lastCoordinates":{"x":2147483645,"y":-2147483648}}],)" +
             grid + "}",
         "leaves the 3x2 grid"},
    };
    for (const auto& c : limits) {
        auto level = Level::Parse(c.text, "LevelCollections/Level_Bad_1");
        EXPECT_FALSE(level) << c.text.substr(0, 200);
        EXPECT_NE(level.error.find(c.fragment), std::string::npos) << level.error;
    }
    for (const auto& c : cases) {
        auto level = Level::Parse(c.text, "LevelCollections/Level_Bad_1");
        EXPECT_FALSE(level) << c.text;
        EXPECT_NE(level.error.find("LevelCollections/Level_Bad_1"), std::string::npos) << level.error;
        EXPECT_NE(level.error.find(c.fragment), std::string::npos) << level.error;
    }
}

// A later collection's levels come from its pack: level n of "LevelCollections/Level_<key>_<n>" is
// the pack's n-th, read as a level file would be, with the same checks; a broken pack is named.
TEST(LevelTest, LoadsALevelFromItsCollectionsPack) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "LevelCollections");
    auto write = [&](const char* text) { std::ofstream(dir.Path() / "LevelCollections" / "Pack_birds.txt") << text; };
    // Letters are listed column by column: a 3x4 grid of CROWABCDEFGH has the columns CROW, ABCD
    // and EFGH, so the cell at {1,0} is A and CROW runs down from {0,0} to {0,3}.
    write("glyphfield-levels 1\n= Owls\n3 3 OWLXAXCYB\nOWL 0 0 1\n= Crows\n3 4 CROWABCDEFGH\nCROW 0 0 1\n");
    // One Resources serves every case although the pack is rewritten between them, so Load has to
    // read the pack afresh each time.
    const Resources resources(dir.Path());
    auto second = Level::Load(resources, "LevelCollections/Level_birds_2");
    ASSERT_TRUE(second) << second.error;
    EXPECT_EQ(second->theme, "Crows");
    EXPECT_EQ(second->grid.Width(), 3);
    EXPECT_EQ(second->grid.Height(), 4);
    EXPECT_EQ(second->grid.At(1, 0), "A");
    ASSERT_EQ(second->words.size(), 1u);
    EXPECT_EQ(second->words[0].lastCoordinates, (CoordinatesInt{0, 3}));
    struct Case {
        const char* pack;
        const char* path;
        const char* error;
    };
    for (const Case& c : {Case{nullptr, "LevelCollections/Level_birds_3", "holds 2 levels"},
                          Case{"glyphfield-levels 1\n= Owls\n3 3 OWL\n", "LevelCollections/Level_birds_1",
                               "line 3: the grid has 3 letters, not 9"},
                          Case{"glyphfield-levels 1\n= Owls\n3 3 OWLXAXCYB\nOWL 1 0 1\n",
                               "LevelCollections/Level_birds_1", "Level file \"LevelCollections/Level_birds_1\""},
                          Case{nullptr, "LevelCollections/Level_crows_1", "resource not found"}}) {
        if (c.pack) write(c.pack);
        LogCapture log;
        auto level = Level::Load(resources, c.path);
        EXPECT_FALSE(level) << c.path;
        EXPECT_NE(level.error.find(c.error), std::string::npos) << level.error;
        EXPECT_TRUE(log.Contains(c.path)) << "logged by name";
    }
}

TEST(LevelTest, AMissingLevelFileIsLoggedByName) {
    Resources resources(Fixtures());
    LogCapture log;
    auto level = Level::Load(resources, "LevelCollections/Level_Nowhere_1");
    EXPECT_FALSE(level);
    EXPECT_NE(level.error.find("LevelCollections/Level_Nowhere_1"), std::string::npos);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("LevelCollections/Level_Nowhere_1"), std::string::npos);
}

TEST(LevelTest, NonAsciiLettersAreOneCharacterEach) {
    // In UTF-8 each of these letters takes two bytes, so the word is four bytes long for two
    // cells. Both the word length and the rule of one character per cell must count characters, or
    // this level would be refused.
    auto level = Level::Parse(R"({"words":[{"value":"ÄÖ","firstCoordinates":{"x":0,"y":0},)"
                              R"("lastCoordinates":{"x":1,"y":0}}],"grid":[["Ä"],["Ö"]]})",
                              "Test/umlauts");
    ASSERT_TRUE(level) << level.error;
    EXPECT_EQ(level->grid.At(1, 0), "Ö");
}

}  // namespace
}  // namespace gf
