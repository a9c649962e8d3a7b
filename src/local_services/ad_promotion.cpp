/*
 * Picks the promotion for the next local advertisement from the collection catalogue and the
 * player's saved level index. Collections are laid end to end by their level counts and sorted
 * into those still ahead and those finished, and `shown` then steps through whichever list
 * applies. If the catalogue does not load or both lists are empty, the promotion goes back with
 * its defaults.
 */
#include "local_services/ad_promotion.h"

#include <cstddef>
#include <vector>

#include "content/level_collections_meta_data.h"
#include "content/player_profile.h"
#include "engine/core/engine.h"

namespace gf {

namespace {

std::string Capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace

AdPromotion MakeAdPromotion(Engine& engine, int shown) {
    AdPromotion promotion;
    auto catalogue = LevelCollectionsMetaData::Load(engine.GetResources());
    if (!catalogue) return promotion;
    PlayerProfile profile(engine.Store());
    profile.Load();
    // The collections still ahead; once there are none, those already played, apart from the
    // one the player is in.
    using Collection = std::decay_t<decltype(catalogue->levelCollections.front())>;
    std::vector<const Collection*> ahead, played;
    int first = 0;
    for (const auto& collection : catalogue->levelCollections) {
        // Each collection covers levels `first` up to but not including `next`. With counts 10, 20
        // and 15 and level index 12, the first is played, the second (10 to 29) goes in neither
        // list, and the third is ahead.
        const int next = first + collection.levelCount;
        if (collection.levelCount > 0) {
            if (first > profile.levelIndex)
                ahead.push_back(&collection);
            else if (next <= profile.levelIndex)
                played.push_back(&collection);
        }
        first = next;
    }
    const bool upcoming = !ahead.empty();
    const auto& pool = upcoming ? ahead : played;
    if (pool.empty()) return promotion;
    // The remainder wraps round the list: with 3 collections, `shown` 4 picks index 1. A negative
    // count is taken as 0.
    const Collection& collection =
        *pool[static_cast<std::size_t>(shown < 0 ? 0 : shown) % pool.size()];
    promotion.title = Capitalised(collection.theme);
    promotion.body = upcoming ? "A new collection of " + std::to_string(collection.levelCount) +
                                    " puzzles is waiting ahead. Keep finding words!"
                              : "Play the " + std::to_string(collection.levelCount) + " puzzles of " +
                                    promotion.title + " again and find every word.";
    promotion.picture = "LevelCollections/background_" + collection.theme;
    Color color = collection.GetColor();
    if (color.a > 0) promotion.color = color;
    return promotion;
}

}  // namespace gf
