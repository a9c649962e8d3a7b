/*
 * Checks the onboarding and booster tutorials against the booster table, the unlock levels and the
 * words of the levels. Problems are gathered as message texts rather than ending the run, so one
 * pass lists faults from both collections and an empty list means none was found. Each key is
 * first turned into a level index, by parsing it or by looking up the booster's unlock level. The
 * steps are then tested one by one as they would play on that level. The functions keep no state
 * between calls and change neither collection.
 */
#include "tutorial/tutorial_records_check.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "content/booster_table.h"
#include "engine/log/format.h"
#include "tutorial/tutorial_collection_data.h"

namespace gf::TutorialRecordsCheck {

bool IsBoosterId(std::string_view id) {
    return BoosterOfTutorialKey(id) != nullptr;
}

// Accepts plain decimal only, because collection keys compare exactly: "0" and "12" pass, while ""
// and "03" give nullopt.
std::optional<int> ParseLevelKey(std::string_view key) {
    if (key.empty() || (key.size() > 1 && key.front() == '0')) return std::nullopt;
    // from_chars would read a minus sign, so "-1" has to be turned away here.
    if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
    // Digits alone can still overflow an int; from_chars then reports an error and the key is
    // refused.
    if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return value;
}

std::optional<int> UnlockLevelOf(const ConfigurationData::Booster& levels, std::string_view id) {
    const BoosterRow* booster = BoosterOfTutorialKey(id);
    if (!booster) return std::nullopt;
    // unlockLevel is a pointer to member, so the table row chooses which field of `levels` is
    // read.
    return levels.*booster->unlockLevel;
}

namespace {

// The tutorial keys a button step may name, as a list for a message, in the order the tutorial
// introduces them.
std::string BoosterKeysText() {
    std::vector<const BoosterRow*> rows;
    for (const BoosterRow& row : kBoosterTable) rows.push_back(&row);
    // The sort is stable, so rows of equal priority keep their table order.
    std::stable_sort(rows.begin(), rows.end(), [](const BoosterRow* a, const BoosterRow* b) {
        return a->tutorialPriority < b->tutorialPriority;
    });
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The last separator differs: three keys a, b, c read "a, b or c".
        if (i > 0) text += i + 1 == rows.size() ? " or " : ", ";
        text += rows[i]->tutorialKey;
    }
    return text;
}

}  // namespace

// Returns the first problem of a step, or an empty string when it has none. Either callback may be
// empty, which skips the test that needs it.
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
            return Format("the button \"{0}\" names no booster ({1})", step._button, BoosterKeysText());
        if (isButtonShown && !isButtonShown(step._button))
            return Format("the {0} button is not on the screen yet at this level", step._button);
        return {};
    }
    // The dialog shows no button for an empty button text, and a text step waits for the dialog to
    // be closed.
    if (step._buttonText.empty())
        return "a text step has no button text, so its dialog could never be closed";
    return {};
}

namespace {

// Appends at most one problem per step; the step number in the message counts from 0.
void CheckSteps(std::vector<std::string>& problems, const char* collection, const std::string& key,
                const std::vector<TutorialStepData>& steps, int levelIndex,
                const std::optional<std::vector<std::string>>& words,
                const ConfigurationData::Booster& levels) {
    auto isWord = [&](const std::string& word) {
        // Without a word list no word matches, so every word step is reported.
        return words && std::find(words->begin(), words->end(), word) != words->end();
    };
    auto isShown = [&](const std::string& id) {
        auto unlock = UnlockLevelOf(levels, id);
        // The unlock level itself counts as shown: a booster unlocked at 5 passes on level 5 and
        // fails on level 4.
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

// `levelWords` must be callable, as it is used without a test; it returns nullopt for an index
// that names no level.
std::vector<std::string> CheckCollections(
    const TutorialCollectionData& onboarding, const TutorialCollectionData& boosters,
    const ConfigurationData::Booster& levels,
    const std::function<std::optional<std::vector<std::string>>(int levelIndex)>& levelWords) {
    std::vector<std::string> problems;
    std::set<std::string> seen;
    std::optional<int> lowest, highest;
    for (const auto& pair : onboarding.Pairs()) {
        // A repeated key is reported, yet its steps are still checked below.
        if (!seen.insert(pair.key).second)
            problems.push_back(
                Format("onboarding tutorials: key \"{0}\" comes twice; only the first is used", pair.key));
        auto index = ParseLevelKey(pair.key);
        if (!index) {
            problems.push_back(Format("onboarding tutorials: key \"{0}\" is not a level index", pair.key));
            continue;
        }
        // The range is widened before the level lookup, so a key that names no level still counts
        // towards it.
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
        // Only the ends are compared, not the whole order: keys "0", "3", "2" give a highest of 3
        // but a last of 2, which is reported. An end key that does not parse was already reported
        // above and is skipped here.
        auto last = ParseLevelKey(onboarding.Last().key);
        if (first && lowest && *first != *lowest)
            problems.push_back(
                Format("onboarding tutorials: the first key \"{0}\" is not the lowest level {1}",
                       onboarding.First().key, *lowest));
        if (last && highest && *last != *highest)
            problems.push_back(
                Format("onboarding tutorials: the last key \"{0}\" is not the highest level {1}",
                       onboarding.Last().key, *highest));
    }

    // Keys are unique per collection, so the onboarding keys must not count as seen here.
    seen.clear();
    for (const auto& pair : boosters.Pairs()) {
        if (!seen.insert(pair.key).second)
            problems.push_back(
                Format("booster tutorials: key \"{0}\" comes twice; only the first is used", pair.key));
        auto unlock = UnlockLevelOf(levels, pair.key);
        if (!unlock) {
            problems.push_back(Format("booster tutorials: key \"{0}\" names no booster", pair.key));
            continue;
        }
        // Booster steps are tested on the level that unlocks the booster, so a button step naming
        // a booster unlocked later is reported.
        CheckSteps(problems, "booster", pair.key, pair.value._steps, *unlock, levelWords(*unlock), levels);
    }
    return problems;
}

}  // namespace gf::TutorialRecordsCheck
