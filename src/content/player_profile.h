#pragma once

#include <cstdint>
#include <string_view>

namespace gf {

class KeyValueStore;

// Progress: the index of the level to play next. Never cached: create, Load, change, Save.
class PlayerProfile {
public:
    explicit PlayerProfile(KeyValueStore& store) : _store(store) {}

    std::int32_t levelIndex = 0;

    void Load();
    void Save() const;

private:
    static constexpr std::string_view kKey = "Pelmora.Glyphfield.PlayerProfileModel";
    KeyValueStore& _store;
};

}  // namespace gf
