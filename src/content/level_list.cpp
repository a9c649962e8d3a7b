/*
 * Flattens the catalogue into one ordered list of levels. Load reads the catalogue first and hands
 * its error on unchanged, or gives it to Build.
 */
#include "content/level_list.h"

#include <algorithm>
#include <string>

namespace gf {

std::vector<LevelData> LevelList::Build(const LevelCollectionsMetaData& catalogue) {
    std::vector<LevelData> list;
    std::size_t count = 0;
    // A negative count is taken as 0; cast to std::size_t directly it would wrap to an enormous
    // number and spoil the reserve.
    for (const auto& collection : catalogue.levelCollections)
        count += static_cast<std::size_t>(std::max(collection.levelCount, 0));
    list.reserve(count);
    for (const auto& collection : catalogue.levelCollections) {
        std::string background("LevelCollections/background_");
        background.append(collection.theme);
        // "LevelCollections/Level_<theme>_<n>", by appends: the list names every level of the game.
        std::string prefix("LevelCollections/Level_");
        prefix.append(collection.theme).append("_");
        // Numbering starts at 1: theme "sea" with a count of 2 gives Level_sea_1 and Level_sea_2,
        // both with background_sea.
        for (int n = 1; n <= collection.levelCount; ++n) {
            std::string path = prefix;
            path.append(std::to_string(n));
            list.emplace_back(std::move(path), background, collection.GetColor());
        }
    }
    return list;
}

ContentResult<std::vector<LevelData>> LevelList::Load(const Resources& resources) {
    auto catalogue = LevelCollectionsMetaData::Load(resources);
    if (!catalogue) return ContentResult<std::vector<LevelData>>::Fail(catalogue.error);
    return ContentResult<std::vector<LevelData>>::Ok(Build(*catalogue));
}

}  // namespace gf
