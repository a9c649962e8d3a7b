#include "local_services/ad_promotion.h"

#include <cstddef>

#include "content/level_collections_meta_data.h"
#include "content/player_profile.h"
#include "engine/core/engine.h"

namespace gf {

AdPromotion MakeAdPromotion(Engine& engine) {
    AdPromotion promotion;
    auto catalogue = LevelCollectionsMetaData::Load(engine.GetResources());
    if (!catalogue) return promotion;
    PlayerProfile profile(engine.Store());
    profile.Load();
    int first = 0;
    for (const auto& collection : catalogue->levelCollections) {
        int next = first + collection.levelCount;
        if (first > profile.levelIndex && collection.levelCount > 0) {
            promotion.title = collection.theme;
            if (!promotion.title.empty() && promotion.title[0] >= 'a' && promotion.title[0] <= 'z')
                promotion.title[0] = static_cast<char>(promotion.title[0] - 'a' + 'A');
            promotion.body = "A new collection of " + std::to_string(collection.levelCount) +
                             " puzzles is waiting a few levels ahead. Keep finding words!";
            promotion.picture = "LevelCollections/background_" + collection.theme;
            Color color = collection.GetColor();
            if (color.a > 0) promotion.color = color;
            return promotion;
        }
        first = next;
    }
    return promotion;
}

}  // namespace gf
