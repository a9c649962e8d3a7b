#include "content/level_list.h"

#include "engine/log/format.h"

namespace gf {

std::vector<LevelData> LevelList::Build(const LevelCollectionsMetaData& catalogue) {
    std::vector<LevelData> list;
    for (const auto& collection : catalogue.levelCollections) {
        const std::string background = "LevelCollections/background_" + collection.theme;
        for (int n = 1; n <= collection.levelCount; ++n)
            list.emplace_back(Format("LevelCollections/Level_{0}_{1}", collection.theme, n), background,
                              collection.GetColor());
    }
    return list;
}

ContentResult<std::vector<LevelData>> LevelList::Load(const Resources& resources) {
    auto catalogue = LevelCollectionsMetaData::Load(resources);
    if (!catalogue) return ContentResult<std::vector<LevelData>>::Fail(catalogue.error);
    return ContentResult<std::vector<LevelData>>::Ok(Build(*catalogue));
}

}  // namespace gf
