#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "json/content_result.h"

namespace gf {

// The free-gift draw weights: bundle id -> weight, in text order (the draw walks them in order).
struct FreeGiftChanceTable {
    struct Entry {
        std::string bundleId;
        float weight = 0;
    };

    std::vector<Entry> entries;

    // Errors say what is wrong: not a JSON object, or a weight that is not a non-negative number.
    static ContentResult<FreeGiftChanceTable> Parse(std::string_view text);
};

}  // namespace gf
