#pragma once

#include <cstdint>
#include <string_view>

namespace gf {

class KeyValueStore;

// The player's counted items: "coins" and one count per booster, each stored under its item id
// (case-sensitive). The booster table (content/booster_table.h) names each booster's member.
class InventoryPlayerProfile {
public:
    explicit InventoryPlayerProfile(KeyValueStore& store) : _store(store) {}

    std::int32_t coins = 0;
    std::int32_t hint = 0;
    std::int32_t wind = 0;
    std::int32_t lightning = 0;

    void Load();
    void Save() const;

    // 0 for an unknown id.
    std::int32_t GetCount(std::string_view id) const;
    // An unknown id changes nothing. Does not save.
    void SetCount(std::string_view id, std::int32_t count);

private:
    static constexpr std::string_view kKey = "Pelmora.Glyphfield.InventoryPlayerProfileModel";
    KeyValueStore& _store;
};

}  // namespace gf
