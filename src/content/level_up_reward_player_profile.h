#pragma once

#include <cstdint>
#include <string_view>

namespace gf {

class KeyValueStore;

// How far the level-up coins have been paid: the progress index up to which every level-up has
// been rewarded. The coins are paid during the level-complete dialog, seconds after the progress
// was saved, so a run that ends in between leaves the index ahead of this one and the next start
// pays the difference. Never cached: create, Load, change, Save.
class LevelUpRewardPlayerProfile {
public:
    explicit LevelUpRewardPlayerProfile(KeyValueStore& store) : _store(store) {}

    // Not known yet (a player from before this record): nothing is owed for past levels.
    static constexpr std::int32_t kUnknown = -1;
    std::int32_t paidLevelIndex = kUnknown;

    void Load();
    void Save() const;

private:
    static constexpr std::string_view kKey = "Pelmora.Glyphfield.LevelUpRewardPlayerProfileModel";
    KeyValueStore& _store;
};

}  // namespace gf
