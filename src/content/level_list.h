#pragma once

#include <vector>

#include "content/level_collections_meta_data.h"
#include "content/level_data.h"
#include "json/content_result.h"

namespace gf {

class Resources;

// The ordered level list that the stored level index points into: every level of every collection,
// collections in catalogue order, levels 1 to levelCount.
class LevelList {
public:
    static std::vector<LevelData> Build(const LevelCollectionsMetaData& catalogue);
    // Reads the packaged catalogue and builds the list; on a missing or malformed catalogue the
    // error (also logged) names it and says what is wrong.
    static ContentResult<std::vector<LevelData>> Load(const Resources& resources);
};

}  // namespace gf
