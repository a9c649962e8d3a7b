/*
 * Checks tutorial records against the booster names, the unlock levels and the words of each
 * level, and collects the problems as readable lines instead of stopping at the first.
 * CheckCollections goes through the onboarding pairs and then the booster pairs, works out the
 * level each belongs to and passes its steps to CheckSteps, which asks StepProblem about each one.
 * An empty result means no problem was found.
 */
#include "tutorial/tutorial_records_check.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "engine/log/format.h"
#include "tutorial/tutorial_collection_data.h"

namespace gf::TutorialRecordsCheck {

bool IsBoosterId(std::string_view id) {
    return std::find(std::begin(kBoosterIds), std::end(kBoosterIds), id) != std::end(kBoosterIds);
}

// Accepts only the plain decimal form, because keys are compared as text: "0" and "12" pass, while
// "", "03", "-1" and "1a" give nothing.
std::optional<int> ParseLevelKey(std::string_view key) {
    if (key.empty() || (key.size() > 1 && key.front() == '0')) return std::nullopt;
    if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
    // Only digits are left by now, so what can still fail is the range: 99999999999 does not fit
    // an int.
    if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return value;
}

std::optional<int> BoosterLevels::LevelOf(std::string_view id) const {
    if (id == "wind") return wind;
    if (id == "reveal") return reveal;
    if (id == "lightning") return lightning;
    return std::nullopt;
}

// The first kind that matches decides, in the order word, button, text. An empty lookup function
// skips its check, so a caller without level data can still test the rest.
std::string StepProblem(const TutorialStepData& step,
                        const std::function<bool(const std::string&)>& isLevelWord,
                        const std::function<bool(const std::string&)>& isButtonShown) {
    if (step.IsWordStep()) {
        if (isLevelWord && !isLevelWord(step._word))
            return Format("the word \"{0}\" is not a word of the level", step._word);
        return {};
    }
    if (step.IsButtonStep()) {
        if (!IsBoosterId(step._button))
            return Format("the button \"{0}\" names no booster (wind, reveal or lightning)", step._button);
        if (isButtonShown && !isButtonShown(step._button))
            return Format("the {0} button is not on the screen yet at this level", step._button);
        return {};
    }
    if (step._buttonText.empty())
        return "a text step has no button text, so its dialog could never be closed";
    return {};
}

namespace {

void CheckSteps(std::vector<std::string>& problems, const char* collection, const std::string& key,
                const std::vector<TutorialStepData>& steps, int levelIndex,
                const std::optional<std::vector<std::string>>& words, const BoosterLevels& levels) {
    // Without a word list every word counts as unknown. That can happen for a booster's unlock
    // level; onboarding pairs without a list are skipped before they get here.
    auto isWord = [&](const std::string& word) {
        return words && std::find(words->begin(), words->end(), word) != words->end();
    };
    // The unlock level itself counts: a booster unlocked at 12 is shown at 12 but not at 11.
    auto isShown = [&](const std::string& id) {
        auto unlock = levels.LevelOf(id);
        return unlock && levelIndex >= *unlock;
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string problem = StepProblem(steps[i], isWord, isShown);
        if (!problem.empty())
            problems.push_back(
                Format("{0} tutorials, key \"{1}\", step {2}: {3}", collection, key, i, problem));
    }
}

}  // namespace

std::vector<std::string> CheckCollections(
    const TutorialCollectionData& onboarding, const TutorialCollectionData& boosters,
    const BoosterLevels& levels,
    const std::function<std::optional<std::vector<std::string>>(int levelIndex)>& levelWords) {
    std::vector<std::string> problems;
    std::set<std::string> seen;
    std::optional<int> lowest, highest;
    for (const auto& pair : onboarding.Pairs()) {
        // A repeated key is reported but its steps are still checked, so their problems are listed
        // as well.
        if (!seen.insert(pair.key).second)
            problems.push_back(
                Format("onboarding tutorials: key \"{0}\" comes twice; only the first is used", pair.key));
        auto index = ParseLevelKey(pair.key);
        if (!index) {
            problems.push_back(Format("onboarding tutorials: key \"{0}\" is not a level index", pair.key));
            continue;
        }
        // value_or makes the first index its own starting bound: keys 3, 1, 5 give a lowest of 1
        // and a highest of 5. This comes before the word lookup, so a level absent from the level
        // list counts too.
        lowest = std::min(lowest.value_or(*index), *index);
        highest = std::max(highest.value_or(*index), *index);
        auto words = levelWords(*index);
        if (!words) {
            problems.push_back(
                Format("onboarding tutorials: key \"{0}\" names no level of the level list", pair.key));
            continue;
        }
        CheckSteps(problems, "onboarding", pair.key, pair.value._steps, *index, words, levels);
    }
    if (!onboarding.IsEmpty()) {
        // Tutorial begin and complete are reported on the first and last pair's levels.
        auto first = ParseLevelKey(onboarding.First().key);
        auto last = ParseLevelKey(onboarding.Last().key);
        // A first key that is no level index was reported above and is not compared. With keys 3,
        // 1, 5 the first key 3 is reported against 1, while the last key 5 passes.
        if (first && lowest && *first != *lowest)
            problems.push_back(
                Format("onboarding tutorials: the first key \"{0}\" is not the lowest level {1}",
                       onboarding.First().key, *lowest));
        if (last && highest && *last != *highest)
            problems.push_back(
                Format("onboarding tutorials: the last key \"{0}\" is not the highest level {1}",
                       onboarding.Last().key, *highest));
    }

    // Keys need to be unique only within their own collection, so the set starts afresh.
    seen.clear();
    for (const auto& pair : boosters.Pairs()) {
        if (!seen.insert(pair.key).second)
            problems.push_back(
                Format("booster tutorials: key \"{0}\" comes twice; only the first is used", pair.key));
        auto unlock = levels.LevelOf(pair.key);
        if (!unlock) {
            problems.push_back(Format("booster tutorials: key \"{0}\" names no booster", pair.key));
            continue;
        }
        // Booster steps are judged at that booster's unlock level, so a step that names a booster
        // unlocked later is reported.
        CheckSteps(problems, "booster", pair.key, pair.value._steps, *unlock, levelWords(*unlock), levels);
    }
    return problems;
}

}  // namespace gf::TutorialRecordsCheck
