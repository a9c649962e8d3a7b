#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "generator.h"
#include "level_check.h"
#include "level_io.h"
#include "plan.h"
#include "support/engine_fixture.h"

namespace levelgen {
namespace {

const std::filesystem::path kSource = GLYPHFIELD_TEST_SOURCE_DIR;
const std::filesystem::path kLevels = kSource / "assets" / "LevelCollections";
const std::filesystem::path kBuiltAssets = GLYPHFIELD_TEST_ASSETS_DIR;

std::vector<std::string> Blocklist() {
    return ReadBlocklist(ReadFile(kSource / "content-src" / "blocklist.txt").value());
}

nlohmann::json Json(const std::filesystem::path& path) {
    const auto text = ReadFile(path);
    EXPECT_TRUE(text.has_value()) << path;
    return nlohmann::json::parse(text.value_or("null"));
}

Puzzle LevelAt(const std::string& key, int n) {
    const auto p = ReadLevelJson(
        ReadFile(kLevels / ("Level_" + key + "_" + std::to_string(n) + ".json")).value(), nullptr);
    EXPECT_TRUE(p.has_value());
    return p.value_or(Puzzle{});
}

TEST(PackagedLevels, EveryLevelKeepsEveryRule) {
    int levels = 0;
    const auto violations = CheckLevelFolder(kLevels, Blocklist(), &levels);
    for (const auto& v : violations) ADD_FAILURE() << FormatViolation(v);
    EXPECT_GE(levels, 240);
    const auto catalogue =
        ReadCatalogueJson(ReadFile(kLevels / "level_collections.json").value(), nullptr).value();
    EXPECT_GE(catalogue.size(), 12u);
    std::set<std::string> titles;
    for (const auto& c : catalogue) {
        EXPECT_GE(c.levelCount, 20) << c.theme;
        for (int n = 1; n <= c.levelCount; ++n) titles.insert(LevelAt(c.theme, n).title);
    }
    EXPECT_EQ(static_cast<int>(titles.size()), levels) << "every level has its own title";
}

TEST(PackagedLevels, RampRunsFromSmallToLarge) {
    const auto catalogue =
        ReadCatalogueJson(ReadFile(kLevels / "level_collections.json").value(), nullptr).value();
    const Puzzle first = LevelAt(catalogue.front().theme, 1);
    EXPECT_EQ(first.width, 6);
    EXPECT_EQ(first.height, 6);
    EXPECT_EQ(first.words.size(), 4u);
    const Puzzle last = LevelAt(catalogue.back().theme, catalogue.back().levelCount);
    EXPECT_GE(last.width * last.height, 120);
    EXPECT_GE(last.words.size(), 12u);
}

TEST(PackagedLevels, UnlistedThemeWordsReadOnlyInsideListedWords) {
    const std::filesystem::path source = kSource / "content-src";
    // The theme is every word that the collection's levels could list.
    const auto plan = ReadPlan(ReadFile(source / "collections.json").value(), nullptr);
    ASSERT_TRUE(plan.has_value());
    for (const PlannedCollection& c : plan->collections) {
        std::set<std::string> theme;
        for (const PlannedLevel& l : c.levels) {
            for (const std::string& name : l.lists) {
                const auto words = ReadWordList(ReadFile(source / "words" / (name + ".txt")).value());
                for (const std::string& w : FilterCandidates(words, Blocklist())) theme.insert(w);
            }
        }
        for (int n = 1; n <= c.levelCount; ++n) {
            const Puzzle p = LevelAt(c.key, n);
            for (const std::string& t : theme) {
                if (std::any_of(p.words.begin(), p.words.end(),
                                [&](const PlacedWord& w) { return w.value == t; }))
                    continue;
                for (const PlacedWord& place : FindPlaces(p, t)) {
                    EXPECT_TRUE(LiesInsideAListedWord(p, place))
                        << c.key << " " << n << ": " << t << " reads at (" << place.first.x << ","
                        << place.first.y << ")";
                }
            }
        }
    }
}

TEST(PackagedLevels, RegenerateByteForByteFromTheSources) {
    gf::test::TempDir temp;
    const GenerateAllResult result = GenerateFromSource(kSource / "content-src", temp.Path());
    ASSERT_TRUE(result.ok) << result.error;
    int compared = 0;
    for (const auto& e : std::filesystem::directory_iterator(temp.Path() / "LevelCollections")) {
        const auto fresh = ReadFile(e.path());
        const auto committed = ReadFile(kLevels / e.path().filename());
        ASSERT_TRUE(committed.has_value()) << e.path().filename() << " is not committed";
        EXPECT_TRUE(*fresh == *committed) << e.path().filename() << " differs from the committed file";
        ++compared;
    }
    EXPECT_EQ(compared, result.levels + 1);
}

TEST(LevelCheckProgram, ReportsPlantedFaultsWithFileWordAndCells) {
    const std::string program = std::string(GLYPHFIELD_TEST_BINARY_DIR) + "/tools/levelgen/levelcheck";
    const std::string fixtures = (kSource / "tests" / "tools" / "fixtures" / "faulty").string();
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
    const auto catalogue =
        ReadCatalogueJson(ReadFile(kLevels / "level_collections.json").value(), nullptr).value();
    std::vector<Puzzle> levels;
    for (const auto& c : catalogue) {
        for (int n = 1; n <= c.levelCount; ++n) levels.push_back(LevelAt(c.theme, n));
    }
    const auto onboarding = Json(kSource / "assets" / "Tutorials" / "onboarding_tutorials.json");
    ASSERT_FALSE(onboarding["_data"].empty());
    int previous = -1;
    for (const auto& pair : onboarding["_data"]) {
        const std::string key = pair["key"];
        const int index = std::stoi(key);
        EXPECT_EQ(std::to_string(index), key);
        EXPECT_GT(index, previous);
        previous = index;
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
        ASSERT_TRUE(bundles.contains(id)) << id;
        EXPECT_GE(weight.get<double>(), 0.0);
        const std::string item = bundles[id].begin().key();
        EXPECT_TRUE(item == "coins" || item == "hint" || item == "wind" || item == "lightning") << id;
        EXPECT_GT(bundles[id].begin()->get<int>(), 0) << id;
    }
}

}  // namespace
}  // namespace levelgen
