/*
 * Loads two temporary profiles from the same store, one for the level index and one for the coins,
 * and joins both into text.
 */
#include "app/stored_progress.h"

#include "content/inventory_player_profile.h"
#include "content/player_profile.h"

namespace gf::app {

std::string DescribeStoredProgress(KeyValueStore& store) {
    PlayerProfile progress(store);
    progress.Load();
    InventoryPlayerProfile inventory(store);
    inventory.Load();
    return "level index " + std::to_string(progress.levelIndex) + ", coins " + std::to_string(inventory.coins);
}

}  // namespace gf::app
