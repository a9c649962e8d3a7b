#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tutorial/tutorial_data.h"

namespace gf {

class Resources;

// A keyed collection of tutorials in designer order: the onboarding tutorials keyed by level index
// ("0", "12") and the booster tutorials keyed by each booster's tutorial key
// (content/booster_table.h). Read-only once loaded; keys compare exactly (case-sensitive, "3" is
// not "03") and the first pair of a key wins.
class TutorialCollectionData {
public:
    struct Pair {
        std::string key;
        TutorialData value;
    };

    static constexpr std::string_view kOnboardingPath = "Tutorials/onboarding_tutorials";
    static constexpr std::string_view kBoosterPath = "Tutorials/booster_tutorials";

    TutorialCollectionData() = default;
    explicit TutorialCollectionData(std::vector<Pair> pairs) : _data(std::move(pairs)) {}

    const std::vector<Pair>& Pairs() const { return _data; }
    bool IsEmpty() const { return _data.empty(); }
    // Only when the collection is not empty.
    const Pair& First() const { return _data.front(); }
    const Pair& Last() const { return _data.back(); }
    // The steps of the first pair with this key, or null when no pair has it.
    const std::vector<TutorialStepData>* GetSteps(std::string_view key) const;

    // Reads {"_data": [{"key": ..., "value": {"_steps": [...]}}, ...]}. What does not read is logged
    // naming `resource`, the key and the step index: a bad file gives an empty collection, a bad pair
    // or step is left out, so the game goes on without that tutorial or step.
    static std::shared_ptr<const TutorialCollectionData> Parse(std::string_view text,
                                                               std::string_view resource);
    // A missing resource is logged and gives an empty collection.
    static std::shared_ptr<const TutorialCollectionData> Load(const Resources& resources,
                                                              std::string_view path);

private:
    std::vector<Pair> _data;
};

}  // namespace gf
