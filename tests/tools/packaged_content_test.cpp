/*
 * Checks the content packaged with the game: the level collections, the tutorials, the
 * configuration, the free gifts and the built pictures and sounds. Level and record data come from
 * the source tree, while pictures, sounds and the levelcheck program come from the build, so those
 * must be built before the tests run. PackagedLevels reads the level folder afresh on each call;
 * LevelAt does so once and then answers from a map shared by the tests. Regenerated and exported
 * levels go to temporary folders and are compared with the committed ones, so the source tree is
 * only read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "generator.h"
#include "level_check.h"
#include "level_io.h"
#include "level_pack.h"
#include "plan.h"
#include "support/engine_fixture.h"

namespace levelgen {
namespace {

const std::filesystem::path kSource = GLYPHFIELD_TEST_SOURCE_DIR;
// Built from kSource, so it must stay below it: constants in one file are initialised in the order
// written.
const std::filesystem::path kLevels = kSource / "assets" / "LevelCollections";
const std::filesystem::path kBuiltAssets = GLYPHFIELD_TEST_ASSETS_DIR;

// A missing blocklist makes value() throw and fails the test. An empty list in its place would let
// blocked words pass unnoticed.
std::vector<std::string> Blocklist() {
    return ReadBlocklist(ReadFile(kSource / "content-src" / "blocklist.txt").value());
}

nlohmann::json Json(const std::filesystem::path& path) {
    // A file that cannot be read is recorded as a failure and parsed as the text null, so the
    // caller gets a JSON null. Text that is not valid JSON makes parse throw.
    const auto text = ReadFile(path);
    EXPECT_TRUE(text.has_value()) << path;
    return nlohmann::json::parse(text.value_or("null"));
}

// Every packaged level in play order, from its level file or its collection's pack.
std::vector<FolderLevel> PackagedLevels(std::vector<CatalogueEntry>* catalogue = nullptr) {
    std::vector<FileViolation> problems;
    auto levels = ReadLevelFolder(kLevels, catalogue, &problems);
    // Read problems are added as failures without stopping, so the caller still gets the levels
    // that were read.
    for (const auto& p : problems) ADD_FAILURE() << FormatViolation(p);
    return levels;
}

// One packaged level; the folder is read once for the whole test program (it holds thousands).
Puzzle LevelAt(const std::string& key, int n) {
    // Filled on the first call, so problems in the folder are reported by whichever test calls
    // first. The key is the theme and the level's number within it, counted from 1, not its
    // position in play order.
    static const std::map<std::pair<std::string, int>, Puzzle> byName = [] {
        std::map<std::pair<std::string, int>, Puzzle> out;
        for (FolderLevel& l : PackagedLevels()) out.emplace(std::make_pair(l.theme, l.number), std::move(l.puzzle));
        return out;
    }();
    const auto it = byName.find({key, n});
    if (it != byName.end()) return it->second;
    // The failure is recorded and an empty puzzle returned, so a caller's loop goes on and can
    // name further absent levels.
    ADD_FAILURE() << key << " " << n << " is not packaged";
    return {};
}

// The checker counts the levels itself, and that count is used below; the minimums keep a folder
// that lost most of its content from passing with no violations.
TEST(PackagedLevels, EveryLevelKeepsEveryRule) {
    int levels = 0;
    const auto violations = CheckLevelFolder(kLevels, Blocklist(), &levels);
    for (const auto& v : violations) ADD_FAILURE() << FormatViolation(v);
    EXPECT_GE(levels, 600);
    std::vector<CatalogueEntry> catalogue;
    const auto all = PackagedLevels(&catalogue);
    EXPECT_GE(catalogue.size(), 60u);
    // A packed collection may be as short as 3 levels; one made of single level files needs at
    // least 20.
    for (const auto& c : catalogue) EXPECT_GE(c.levelCount, c.packed ? 3 : 20) << c.theme;
    std::set<std::string> titles;
    for (const auto& l : all) titles.insert(l.puzzle.title);
    // A set drops repeats, so two levels sharing a title leave it one short of the checker's
    // count.
    EXPECT_EQ(static_cast<int>(titles.size()), levels) << "every level has its own title";
}

TEST(PackagedLevels, RampRunsFromSmallToLarge) {
    const auto catalogue =
        ReadCatalogueJson(ReadFile(kLevels / "level_collections.json").value(), nullptr).value();
    const Puzzle first = LevelAt(catalogue.front().theme, 1);
    EXPECT_EQ(first.width, 6);
    EXPECT_EQ(first.height, 6);
    EXPECT_EQ(first.words.size(), 4u);
    // The hand-made collections end on the largest grids; the later ones ramp up again each.
    const auto lastMade = std::find_if(catalogue.rbegin(), catalogue.rend(), [](const auto& c) { return !c.packed; });
    // The search runs backwards through the catalogue for the last collection without a pack; if
    // there is none, lastMade must not be dereferenced.
    ASSERT_NE(lastMade, catalogue.rend());
    const Puzzle last = LevelAt(lastMade->theme, lastMade->levelCount);
    // The limit is on cells, not sides: a grid of 10 by 12 just reaches it.
    EXPECT_GE(last.width * last.height, 120);
    EXPECT_GE(last.words.size(), 12u);
    for (const auto& c : catalogue) {
        if (!c.packed) continue;
        const Puzzle a = LevelAt(c.theme, 1), b = LevelAt(c.theme, c.levelCount);
        // Both comparisons are strict, so a packed collection with a single level would fail, its
        // first and last level being the same.
        EXPECT_LT(a.width * a.height, b.width * b.height) << c.theme;
        EXPECT_LT(a.words.size(), b.words.size()) << c.theme;
    }
}

TEST(PackagedLevels, UnlistedThemeWordsReadOnlyInsideListedWords) {
    // The theme is every word that the collection's levels could list.
    const auto source = ReadSource(kSource / "content-src");
    ASSERT_TRUE(source.ok) << source.error;
    for (const PlannedCollection& c : source.plan.collections) {
        // Gathered over the whole collection, because a word meant for one level can turn up by
        // chance in the grid of another. The set merges lists that several levels share.
        std::set<std::string> theme;
        for (const PlannedLevel& l : c.levels) {
            for (const std::string& name : l.lists)
                for (const std::string& w : FilterCandidates(source.lists.at(name), Blocklist())) theme.insert(w);
        }
        for (int n = 1; n <= c.levelCount; ++n) {
            const Puzzle p = LevelAt(c.key, n);
            for (const std::string& t : theme) {
                // Words this level lists are skipped here; only the theme's other words must not
                // stand in the grid by themselves.
                if (std::any_of(p.words.begin(), p.words.end(),
                                [&](const PlacedWord& w) { return w.value == t; }))
                    continue;
                for (const PlacedWord& place : FindPlaces(p, t)) {
                    // With ELEPHANT listed and ANT not, ANT may be read within ELEPHANT's cells
                    // but nowhere else in the grid.
                    EXPECT_TRUE(LiesInsideAListedWord(p, place))
                        << c.key << " " << n << ": " << t << " reads at (" << place.first.x << ","
                        << place.first.y << ")";
                }
            }
        }
    }
}

// Generation has to be repeatable: a change to the generator or to content-src that alters any
// output fails here until the committed files are regenerated with it.
TEST(PackagedLevels, RegenerateByteForByteFromTheSources) {
    gf::test::TempDir temp;
    const GenerateAllResult result = GenerateFromSource(kSource / "content-src", temp.Path());
    ASSERT_TRUE(result.ok) << result.error;
    int compared = 0;
    for (const auto& e : std::filesystem::directory_iterator(temp.Path() / "LevelCollections")) {
        const auto fresh = ReadFile(e.path());
        const auto committed = ReadFile(kLevels / e.path().filename());
        ASSERT_TRUE(committed.has_value()) << e.path().filename() << " is not committed";
        // Compared inside EXPECT_TRUE so that a difference prints the file's name and not two
        // whole files.
        EXPECT_TRUE(*fresh == *committed) << e.path().filename() << " differs from the committed file";
        ++compared;
    }
    // Every committed file comes out again: a level file each of the first collections, a pack each
    // of the later ones, and the catalogue.
    const auto committed = std::distance(std::filesystem::directory_iterator(kLevels), {});
    // Each fresh file was matched to a committed one of the same name above, so equal counts also
    // prove that no committed file is left over from an earlier generation.
    EXPECT_EQ(compared, committed);
    // Each collection gives at least one file and the catalogue adds one more, so the count must
    // exceed the number of collections.
    EXPECT_GT(compared, result.collections);
}

// A pack gives back exactly the levels written into it; a pack that does not read names its line.
TEST(LevelPack, RoundTripsAndNamesTheFaultyLine) {
    const std::vector<Puzzle> levels = {LevelAt("animals", 1), LevelAt("garden", 20)};
    const auto back = ReadLevelPack(WriteLevelPack(levels), nullptr);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2u);
    // Puzzles are compared through their level file text, so the check covers what that format
    // writes.
    for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(WriteLevelJson((*back)[i]), WriteLevelJson(levels[i]));
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {Case{"", "line 0: empty"},
                          Case{"level pack\n", "line 1: not a level pack"},
                          Case{"glyphfield-levels 1\nCAT 0 0 0\n", "line 2: a line before the first level's title"},
                          Case{"glyphfield-levels 1\n= A\n2 2 ABC\n", "line 3: the grid has 3 letters, not 4"},
                          Case{"glyphfield-levels 1\n= A\n99 2 AB\n", "line 3: expected the grid's width"},
                          Case{"glyphfield-levels 1\n= A\n2 2 ABCD\nAB 0 0 8\n", "line 4: expected a word"},
                          Case{"glyphfield-levels 1\n= A\n= B\n", "line 3: a level without a grid"},
                          Case{"glyphfield-levels 1\n= A\n", "line 2: the last level has no grid"}}) {
        std::string error;
        EXPECT_FALSE(ReadLevelPack(c.text, &error).has_value()) << c.text;
        // rfind from position 0 matches only at the start, so each case may give just the
        // beginning of the message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// The export writes the packed collections as plain level files beside a catalogue that names no
// pack, so the folder reads like one of the first collections' and checks the same.
TEST(LevelCheckExport, WritesEveryLevelAsAPlainLevelFile) {
    gf::test::TempDir out;
    std::string error;
    ASSERT_TRUE(ExportLevelFolder(kLevels, out.Path(), &error)) << error;
    const auto catalogue = ReadCatalogueJson(ReadFile(out.Path() / "level_collections.json").value(), nullptr);
    ASSERT_TRUE(catalogue.has_value());
    int files = 0;
    for (const auto& c : *catalogue) {
        EXPECT_FALSE(c.packed);
        for (int n = 1; n <= c.levelCount; ++n) {
            const auto text = ReadFile(out.Path() / ("Level_" + c.theme + "_" + std::to_string(n) + ".json"));
            ASSERT_TRUE(text.has_value()) << c.theme << " " << n;
            // The expected text is made from the committed folder, so for a packed level this
            // compares the pack's content with the exported file.
            EXPECT_EQ(*text, WriteLevelJson(LevelAt(c.theme, n)));
            ++files;
        }
    }
    int levels = 0;
    EXPECT_TRUE(CheckLevelFolder(out.Path(), Blocklist(), &levels).empty());
    // The checker must count as many levels as the exported catalogue promises, so it cannot pass
    // by overlooking files.
    EXPECT_EQ(levels, files);
    // The first collections' files are exported byte for byte.
    EXPECT_EQ(ReadFile(out.Path() / "Level_animals_1.json"), ReadFile(kLevels / "Level_animals_1.json"));
}

TEST(LevelCheckProgram, ReportsPlantedFaultsWithFileWordAndCells) {
    const std::string program = std::string(GLYPHFIELD_TEST_BINARY_DIR) + "/tools/levelgen/levelcheck";
    const std::string fixtures = (kSource / "tests" / "tools" / "fixtures" / "faulty").string();
    // Returns the wait status from pclose, not the exit code, so callers unpack it with WIFEXITED
    // and WEXITSTATUS; -1 means the pipe could not be opened. The single quotes keep paths with
    // spaces whole in the shell.
    auto run = [&](const std::string& dir, std::string& output) {
        const std::string cmd = "'" + program + "' '" + dir + "' --blocklist '" +
                                (kSource / "content-src" / "blocklist.txt").string() + "'";
        FILE* pipe = popen(cmd.c_str(), "r");
        char buffer[512];
        while (pipe && fgets(buffer, sizeof buffer, pipe)) output += buffer;
        return pipe ? pclose(pipe) : -1;
    };
    std::string output;
    const int status = run(fixtures, output);
    // The program is expected to exit with 1 when it finds faults and with 0 for the packaged
    // levels below.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
    for (const char* expected :
         {"Level_bad_1.json: CAT: word can also be read at (2,4)-(0,4) [cells (2,4) (1,4) (0,4)]",
          "Level_bad_2.json: SEX: blocked word can be read in the grid [cells (4,0) (4,1) (4,2)]",
          "Level_bad_3.json: DOG: word leaves the grid [cells (3,4) (4,4) (5,4)]"}) {
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
    }
    std::string clean;
    const int cleanStatus = run(kLevels.string(), clean);
    EXPECT_TRUE(WIFEXITED(cleanStatus) && WEXITSTATUS(cleanStatus) == 0) << clean;
}

TEST(PackagedRecords, TutorialStepsFitTheirLevelsAndBoosters) {
    std::vector<Puzzle> levels;
    for (const auto& l : PackagedLevels()) levels.push_back(l.puzzle);
    const auto onboarding = Json(kSource / "assets" / "Tutorials" / "onboarding_tutorials.json");
    ASSERT_FALSE(onboarding["_data"].empty());
    // Starts below 0 so that key "0", the first level in play order, is accepted. After the loop
    // it holds the highest onboarding level, which the booster check at the end uses.
    int previous = -1;
    for (const auto& pair : onboarding["_data"]) {
        const std::string key = pair["key"];
        const int index = std::stoi(key);
        // stoi stops at the first character that is not a digit and ignores leading zeros, so "3a"
        // and "03" both give 3; turning the number back into text exposes them.
        EXPECT_EQ(std::to_string(index), key);
        EXPECT_GT(index, previous);
        previous = index;
        // The key indexes the levels of all collections in one row, so it must be in range before
        // it is used below.
        ASSERT_LT(index, static_cast<int>(levels.size()));
        for (const auto& step : pair["value"]["_steps"]) {
            const std::string word = step["_word"];
            if (!word.empty()) {
                const auto& ws = levels[static_cast<std::size_t>(index)].words;
                EXPECT_TRUE(
                    std::any_of(ws.begin(), ws.end(), [&](const PlacedWord& w) { return w.value == word; }))
                    << word << " is not a word of level " << index;
            } else if (std::string(step["_button"]).empty()) {
                EXPECT_FALSE(std::string(step["_buttonText"]).empty()) << "a text step needs a button";
            }
        }
    }
    const auto boosters = Json(kSource / "assets" / "Tutorials" / "booster_tutorials.json");
    std::set<std::string> keys;
    for (const auto& pair : boosters["_data"]) {
        keys.insert(pair["key"]);
        // One step naming the booster's own button is enough; the other steps may name another or
        // none.
        bool pressesItsButton = false;
        for (const auto& step : pair["value"]["_steps"]) pressesItsButton |= step["_button"] == pair["key"];
        EXPECT_TRUE(pressesItsButton) << pair["key"];
    }
    EXPECT_EQ(keys, (std::set<std::string>{"reveal", "wind", "lightning"}));
    const auto config = Json(kSource / "assets" / "Configuration" / "configuration_data.json");
    for (const char* level : {"revealLevel", "windLevel", "lightningLevel"}) {
        const int at = config["booster"][level];
        EXPECT_GT(at, previous) << level << " should unlock after the onboarding levels";
    }
}

TEST(PackagedRecords, EveryNamedPictureAndSoundIsBuilt) {
    const auto config = Json(kSource / "assets" / "Configuration" / "configuration_data.json");
    std::vector<std::string> pictures = config["shine"]["shineSprites"];
    const std::vector<std::string> gems =
        Json(kSource / "assets" / "Configuration" / "rank_gems.json")["_sprites"];
    EXPECT_GE(gems.size(), 6u);
    pictures.insert(pictures.end(), gems.begin(), gems.end());
    const auto catalogue =
        ReadCatalogueJson(ReadFile(kLevels / "level_collections.json").value(), nullptr).value();
    for (const auto& c : catalogue) {
        pictures.push_back("LevelCollections/background_" + c.theme);
    }
    // Names carry no extension and are relative to the built assets folder; the configuration, the
    // gem list and the collection backgrounds are all checked in this one pass.
    for (const auto& p : pictures) EXPECT_TRUE(std::filesystem::exists(kBuiltAssets / (p + ".png"))) << p;
    EXPECT_EQ(config["sound"].size(), 17u);  // with the level's celebration chime
    for (const auto& [field, clip] : config["sound"].items()) {
        EXPECT_TRUE(std::filesystem::exists(kBuiltAssets / (clip.get<std::string>() + ".wav"))) << field;
    }
    EXPECT_GE(config["highlight"]["colors"].size(), 8u);
}

TEST(PackagedRecords, FreeGiftChancesNameKnownBundlesOfKnownItems) {
    const auto bundles = Json(kSource / "assets" / "FreeGifts" / "item_bundles.json");
    const auto chances = Json(kSource / "assets" / "FreeGifts" / "item_chances.json");
    ASSERT_FALSE(chances.empty());
    for (const auto& [id, weight] : chances.items()) {
        // Must stop the test on failure, because the lookups below use a constant object, where
        // operator[] needs the key to exist. Bundles that no chance names are not looked at.
        ASSERT_TRUE(bundles.contains(id)) << id;
        EXPECT_GE(weight.get<double>(), 0.0);
        // Only the member at begin() is checked, and nlohmann::json orders members by name:
        // {"wind":2,"coins":40} would give coins.
        const std::string item = bundles[id].begin().key();
        EXPECT_TRUE(item == "coins" || item == "hint" || item == "wind" || item == "lightning") << id;
        EXPECT_GT(bundles[id].begin()->get<int>(), 0) << id;
    }
}

}  // namespace
}  // namespace levelgen
