#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "json/content_result.h"

namespace gf {

class Resources;

// The level catalogue: the themed collections in play order.
struct LevelCollectionsMetaData {
    struct LevelCollection {
        std::string theme;  // key of the collection's level and background resources
        std::int32_t levelCount = 0;
        std::string color;  // HTML-style colour text

        // The parsed colour; (0, 0, 0, 0) when the text does not parse.
        Color GetColor() const;
    };

    static constexpr std::string_view kResourcePath = "LevelCollections/level_collections";

    std::vector<LevelCollection> levelCollections;

    // Reads the catalogue text; the error names `resource` and what is wrong.
    static ContentResult<LevelCollectionsMetaData> Parse(std::string_view text, std::string_view resource);
    // Loads and reads the packaged catalogue; a failure is also logged.
    static ContentResult<LevelCollectionsMetaData> Load(const Resources& resources,
                                                        std::string_view path = kResourcePath);
};

}  // namespace gf
