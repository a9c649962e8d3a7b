/*
 * Runs CheckCollections over two collections of tutorial steps and compares the problem lines it
 * returns: none for the packaged data, a fixed set for a hand-built pair seeded with mistakes. In
 * both cases the checker gets a callback that turns a level index into the words of that level, or
 * nullopt where there is no level, so the seeded test needs no level files. A table test then pins
 * which strings ParseLevelKey takes as a level index.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/booster_table.h"
#include "content/configuration_data.h"
#include "content/level.h"
#include "content/level_list.h"
#include "engine/resources/resources.h"
#include "support/engine_fixture.h"
#include "tutorial/tutorial_collection_data.h"
#include "tutorial/tutorial_records_check.h"

namespace gf {
namespace {

using TutorialRecordsCheck::CheckCollections;

// Each line ends in a newline, so a search for one expected message cannot match across two
// neighbouring problems.
std::string Join(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// The records the game ships must run as the designers meant: every word step names a word of its
// level, every button step a booster whose button is on the screen, every text step can be closed.
TEST(PackagedTutorialsTest, RecordsMatchTheLevelsAndBoostersTheyTeach) {
    Resources resources(test::AssetsDir());
    auto onboarding = TutorialCollectionData::Load(resources, TutorialCollectionData::kOnboardingPath);
    auto boosters = TutorialCollectionData::Load(resources, TutorialCollectionData::kBoosterPath);
    // An empty collection has no step to complain about, so without this the test would pass on
    // nothing.
    ASSERT_FALSE(onboarding->IsEmpty());
    auto config = ConfigurationData::Load(resources);
    auto levels = LevelList::Load(resources);
    ASSERT_TRUE(levels) << levels.error;

    const ConfigurationData::Booster unlock = config->booster;
    // The checker reports keys that name no booster. This loop asks the opposite question, whether
    // each booster has a tutorial.
    for (const BoosterRow& booster : kBoosterTable)
        EXPECT_NE(boosters->GetSteps(std::string(booster.tutorialKey)), nullptr)
            << booster.tutorialKey << " has no tutorial";
    // nullopt means there is no such level, which differs from a level with an empty word list.
    // The range is tested on the int first, because a negative index cast to size_t would become a
    // huge one.
    auto words = [&](int index) -> std::optional<std::vector<std::string>> {
        if (index < 0 || index >= static_cast<int>(levels->size())) return std::nullopt;
        auto level = Level::Load(resources, (*levels)[static_cast<std::size_t>(index)].Level());
        if (!level) return std::nullopt;
        std::vector<std::string> out;
        for (const auto& w : level->words) out.push_back(w.value);
        return out;
    };
    auto problems = CheckCollections(*onboarding, *boosters, unlock, words);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Messages are looked up by substring, so their order is free, and the final size check catches
// any extra problem.
TEST(TutorialRecordsCheckTest, FindsEveryKindOfDataError) {
    // A step with neither word nor button is a text step, which then needs a button text to be
    // closable.
    auto step = [](std::string word, std::string button, std::string buttonText) {
        TutorialStepData s;
        s._word = std::move(word);
        s._button = std::move(button);
        s._text = std::string("t");  // a plain literal assignment trips GCC 12's false -Wrestrict at -O2
        s._buttonText = std::move(buttonText);
        return s;
    };
    using Pair = TutorialCollectionData::Pair;
    // The order of the pairs matters for the range checks. The readable keys run 1, 2, 4, 5, 1,
    // 99, 0, so the first is not the lowest (0) and the last is not the highest (99). Key 99
    // counts here although it names no level, while "03" is left out.
    TutorialCollectionData onboarding({
        Pair{"1", {{step("CAT", "", ""), step("", "", "OK")}}},  // fine
        Pair{"2", {{step("COW", "", "")}}},                      // not a word of level 2
        Pair{"03", {}},                                          // not written as a level index
        Pair{"4", {{step("", "wind", "")}}},                     // the wind button stands from level 6
        Pair{"5", {{step("", "", "")}}},                         // a text step nobody can close
        Pair{"1", {}},                                           // a second pair of key 1
        Pair{"99", {}},                                          // no such level
        Pair{"0", {}},                                           // last, yet the lowest level
    });
    // The lightning pair is the correct one: lightning unlocks at level 10, and BEE is a word of
    // level 10 alone. Checking its steps against another level would add an eleventh problem.
    TutorialCollectionData boosters({
        Pair{"reveal", {{step("", "hint", "")}}},  // the booster's item id, not its name
        Pair{"Wind", {}},
        Pair{"lightning", {{step("", "lightning", ""), step("BEE", "", "")}}},
    });
    auto words = [](int index) -> std::optional<std::vector<std::string>> {
        // Levels 0 to 20 exist, so key 99 has none.
        if (index > 20) return std::nullopt;
        if (index == 10) return std::vector<std::string>{"BEE"};
        return std::vector<std::string>{"CAT", "DOG"};
    };
    auto problems = CheckCollections(onboarding, boosters,
                                     ConfigurationData::Booster{.revealLevel = 3, .windLevel = 6, .lightningLevel = 10},
                                     words);
    const char* expected[] = {
        "onboarding tutorials, key \"2\", step 0: the word \"COW\" is not a word of the level",
        "onboarding tutorials: key \"03\" is not a level index",
        "onboarding tutorials, key \"4\", step 0: the wind button is not on the screen yet at this level",
        "onboarding tutorials, key \"5\", step 0: a text step has no button text",
        "onboarding tutorials: key \"1\" comes twice",
        "onboarding tutorials: key \"99\" names no level",
        "onboarding tutorials: the first key \"1\" is not the lowest level 0",
        "onboarding tutorials: the last key \"0\" is not the highest level 99",
        "booster tutorials, key \"reveal\", step 0: the button \"hint\" names no booster",
        "booster tutorials: key \"Wind\" names no booster",
    };
    std::string all = Join(problems);
    for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
    EXPECT_EQ(problems.size(), std::size(expected)) << all;
}

// Only the exact text an index prints as is accepted, so two different keys cannot mean the same
// level. The last case is beyond a 32-bit int and must be refused rather than wrapped to some
// other index.
TEST(TutorialRecordsCheckTest, LevelKeysAreWrittenAsIntegerToTextWritesThem) {
    struct Case {
        const char* key;
        std::optional<int> index;
    };
    const Case cases[] = {{"0", 0},
                          {"12", 12},
                          {"03", std::nullopt},
                          {"-1", std::nullopt},
                          {"+1", std::nullopt},
                          {" 1", std::nullopt},
                          {"1a", std::nullopt},
                          {"", std::nullopt},
                          {"99999999999", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(TutorialRecordsCheck::ParseLevelKey(c.key), c.index) << c.key;
}

}  // namespace
}  // namespace gf
