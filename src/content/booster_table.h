#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "config/remote_config.h"
#include "content/configuration_data.h"
#include "content/inventory_player_profile.h"

namespace gf {

// What the game knows of one booster besides what it does: its item, its stored count, its price,
// its unlock, its tutorial and its pictures. A new booster is one row here plus its behaviour.
struct BoosterRow {
    // The item id of the inventory, the prices, the free-gift bundles and the analytics reports.
    std::string_view itemId;
    // The owned count in the stored inventory; the record's member is named by `itemId`.
    std::int32_t InventoryPlayerProfile::*inventoryCount;
    RemoteKey priceKey;
    RemoteKey initialQuantityKey;
    // Charged while the remote price is broken (negative).
    int fallbackPrice;
    // The level index at which its button appears, and that member's name in the configuration
    // record's "booster" group.
    std::int32_t ConfigurationData::Booster::*unlockLevel;
    std::string_view unlockLevelName;
    // The key of its tutorial in the booster tutorials, which is also the name a button step uses.
    std::string_view tutorialKey;
    // A level that unlocks several boosters introduces the one with the lowest of these.
    int tutorialPriority;
    std::string_view sprite;
    // The free gift's opening animation when the gift is this booster.
    std::string_view giftTrigger;
    // The button's object on the booster bar.
    std::string_view buttonName;
};

// In the inventory's stored order, which is also the booster bar's, left to right.
inline constexpr BoosterRow kBoosterTable[] = {
    {"hint", &InventoryPlayerProfile::hint, RemoteKey::RevealBoosterCostCoins,
     RemoteKey::RevealBoosterInitialQuantity, 100, &ConfigurationData::Booster::revealLevel, "revealLevel",
     "reveal", 1, "Sprites/Boosters/reveal", "Gift Reveal", "RevealButton"},
    {"wind", &InventoryPlayerProfile::wind, RemoteKey::WindBoosterCostCoins,
     RemoteKey::WindBoosterInitialQuantity, 150, &ConfigurationData::Booster::windLevel, "windLevel", "wind",
     0, "Sprites/Boosters/wind", "Gift Wind", "WindButton"},
    {"lightning", &InventoryPlayerProfile::lightning, RemoteKey::LightningBoosterCostCoins,
     RemoteKey::LightningBoosterInitialQuantity, 200, &ConfigurationData::Booster::lightningLevel,
     "lightningLevel", "lightning", 2, "Sprites/Boosters/lightning", "Gift Lightning", "LightningButton"},
};

inline constexpr std::size_t kBoosterCount = std::size(kBoosterTable);

// The row of an item id or of a tutorial key; null for any other text (compared case-sensitively).
const BoosterRow* BoosterOfItem(std::string_view itemId);
const BoosterRow* BoosterOfTutorialKey(std::string_view tutorialKey);
// A row's place in the table.
std::size_t BoosterIndex(const BoosterRow& row);

}  // namespace gf
