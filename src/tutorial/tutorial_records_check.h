#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/configuration_data.h"

namespace gf {

class TutorialCollectionData;
struct TutorialStepData;

// What the tutorial controller expects of the designers' records, checked in one place for the
// content tests and for the controller, which logs a step it cannot run and skips it.
namespace TutorialRecordsCheck {

// Whether a button step may name `id`: the tutorial key of a booster.
bool IsBoosterId(std::string_view id);

// A level index written as integer-to-text writes it ("0", "12": digits, no sign, no leading zero).
std::optional<int> ParseLevelKey(std::string_view key);

// Why the controller cannot run `step`, or empty. `isLevelWord` answers for a word of the step's
// level; `isButtonShown` for a booster id whose button stands on the screen at that level.
std::string StepProblem(const TutorialStepData& step,
                        const std::function<bool(const std::string&)>& isLevelWord,
                        const std::function<bool(const std::string&)>& isButtonShown);

// The unlock level of the booster whose tutorial key is `id`; nothing for another text.
std::optional<int> UnlockLevelOf(const ConfigurationData::Booster& levels, std::string_view id);

// Every problem of the two packaged collections, one line each, naming the collection, key and step.
// `levelWords(levelIndex)` gives the words of that level's file, or nothing when there is no such level.
std::vector<std::string> CheckCollections(
    const TutorialCollectionData& onboarding, const TutorialCollectionData& boosters,
    const ConfigurationData::Booster& levels,
    const std::function<std::optional<std::vector<std::string>>(int levelIndex)>& levelWords);

}  // namespace TutorialRecordsCheck
}  // namespace gf
