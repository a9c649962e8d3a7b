/*
 * Checks the levels that PlayOnLevels makes for indexes past the end of the packaged list. The
 * fixture loads that list and takes its size as the first generated index. Two tests work on the
 * packaged assets: one compares grids between two makers, the other holds a made level against the
 * packaged levels with the same background and, through AsPuzzle, against the generator's own rule
 * check. The last works in a temporary directory, where the blocklist and the level files can be
 * absent.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "content/level_collections_meta_data.h"
#include "content/level_list.h"
#include "content/play_on_levels.h"
#include "plan.h"
#include "rules.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

levelgen::Puzzle AsPuzzle(const Level& level) {
    levelgen::Puzzle p;
    p.title = level.theme;
    p.width = level.grid.Width();
    p.height = level.grid.Height();
    // Cells go in column by column, so cell (x, y) lands at x * height + y: with a height of 10,
    // (2, 3) is entry 23.
    for (int x = 0; x < p.width; ++x)
        for (int y = 0; y < p.height; ++y) p.grid.push_back(level.grid.At(x, y)[0]);
    for (const Level::Word& w : level.words) {
        const CoordinatesInt d = w.GetDirection();
        p.words.push_back({w.value, {w.firstCoordinates.x, w.firstCoordinates.y}, d.x, d.y});
    }
    return p;
}

std::string GridText(const Level& level) {
    std::string text;
    for (int x = 0; x < level.grid.Width(); ++x)
        for (int y = 0; y < level.grid.Height(); ++y) text += level.grid.At(x, y);
    return text;
}

class PlayOnLevelsTest : public ::testing::Test {
protected:
    Resources packaged{test::AssetsDir()};
    std::vector<LevelData> list = LevelList::Load(packaged).value.value();
    // Packaged levels hold the indexes 0 to size - 1, so this is the first index that has to be
    // generated. It must stay declared after the list it is computed from.
    int first = static_cast<int>(list.size());
};

// A level is fixed by its index: two makers (as on two machines, or in two runs) give the same grid,
// and neighbouring indexes give other grids.
TEST_F(PlayOnLevelsTest, AnIndexAlwaysGivesTheSameGrid) {
    const PlayOnLevels a(packaged, list), b(packaged, list);
    std::set<std::string> grids;
    for (int i = first; i < first + 4; ++i) {
        auto one = a.Make(i), two = b.Make(i);
        ASSERT_TRUE(one) << one.error;
        ASSERT_TRUE(two) << two.error;
        EXPECT_EQ(GridText(*one), GridText(*two)) << i;
        ASSERT_EQ(one->words.size(), two->words.size());
        for (std::size_t w = 0; w < one->words.size(); ++w) EXPECT_EQ(one->words[w].value, two->words[w].value);
        // The set drops duplicates, so it reaches four entries only if all four grids differ.
        grids.insert(GridText(*one));
    }
    EXPECT_EQ(grids.size(), 4u) << "each index has a grid of its own";
}

// The collections take turns; a generated level has its collection's background, colour and name,
// draws only on that collection's words and keeps every rule of the packaged levels.
TEST_F(PlayOnLevelsTest, LevelsTakeTheirCollectionsLookAndWordsAndKeepTheRules) {
    const PlayOnLevels maker(packaged, list);
    const auto blocklist =
        levelgen::ReadBlocklist(levelgen::ReadFile(test::SourceDir() / "content-src" / "blocklist.txt").value());
    std::vector<std::string> backgrounds;
    // Only the last entry is compared, which relies on a collection's levels standing together: A
    // A B B gives A, B, whereas A B A would give three turns.
    for (const LevelData& e : list)
        if (backgrounds.empty() || backgrounds.back() != e.Background()) backgrounds.push_back(e.Background());
    ASSERT_GE(backgrounds.size(), 2u);
    // The first two turns, then the same two one round later: with 5 collections k is 0, 1, 5 and
    // 6, which must give backgrounds 0, 1, 0 and 1.
    for (int k : {0, 1, static_cast<int>(backgrounds.size()), static_cast<int>(backgrounds.size()) + 1}) {
        SCOPED_TRACE("generated level " + std::to_string(k));
        const LevelData entry = maker.EntryFor(first + k);
        EXPECT_EQ(entry.Background(), backgrounds[static_cast<std::size_t>(k) % backgrounds.size()]);
        std::set<std::string> words;
        for (const LevelData& e : list) {
            if (e.Background() != entry.Background()) continue;
            EXPECT_EQ(e.Color().r, entry.Color().r);
            const auto level = Level::Load(packaged, e.Level());
            for (const auto& w : level->words) words.insert(w.value);
        }
        auto level = maker.Make(first + k);
        ASSERT_TRUE(level) << level.error;
        // The theme key is what follows the last underscore: LevelCollections/background_a gives
        // a.
        const std::string key = entry.Background().substr(entry.Background().rfind('_') + 1);
        const auto catalogue = nlohmann::json::parse(packaged.LoadText(LevelCollectionsMetaData::kResourcePath).value());
        for (const auto& c : catalogue["levelCollections"]) {
            if (c["theme"] == key) {
                EXPECT_EQ(level->theme, c["title"].get<std::string>()) << "the collection's name";
            }
        }
        EXPECT_GE(level->grid.Width() * level->grid.Height(), 80);
        for (const auto& w : level->words) EXPECT_TRUE(words.count(w.value)) << w.value << " is not a word of " << key;
        for (const auto& v : levelgen::CheckPuzzle(AsPuzzle(*level), blocklist))
            ADD_FAILURE() << v.word << ": " << v.message;
    }
}

TEST(PlayOnLevels, NothingIsOfferedWithoutCollectionsOrBlocklist) {
    test::TempDir dir;
    // With one packaged level, index 1 is the first generated one. The level file named here is
    // never written, which the last check depends on.
    const std::vector<LevelData> one{LevelData("LevelCollections/Level_a_1", "LevelCollections/background_a", {})};
    EXPECT_TRUE(PlayOnLevels(Resources(dir.Path()), one).Empty()) << "no blocklist";
    std::filesystem::create_directories(dir.Path() / "LevelCollections");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next maker looks for it.
    std::ofstream(dir.Path() / "LevelCollections" / "blocklist.txt") << "# none\n";
    EXPECT_FALSE(PlayOnLevels(Resources(dir.Path()), one).Empty());
    const PlayOnLevels none(Resources(dir.Path()), {});
    EXPECT_TRUE(none.Empty());
    EXPECT_FALSE(none.Make(0)) << "no collection to draw from";
    // A collection whose level files are gone gives no words: a clear failure, not a hang.
    auto broken = PlayOnLevels(Resources(dir.Path()), one).Make(1);
    EXPECT_FALSE(broken);
    EXPECT_NE(broken.error.find("generated level 1"), std::string::npos) << broken.error;
}

}  // namespace
}  // namespace gf
