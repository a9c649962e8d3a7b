#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/content_result.h"

namespace gf {

// The free-gift bundles: bundle id -> item id -> quantity, members in text order. Only a bundle's
// first item is paid out, so each bundle holds one kind of item.
struct FreeGiftBundleTable {
    struct Item {
        std::string id;
        std::int32_t quantity = 0;
    };
    struct Bundle {
        std::string id;
        std::vector<Item> items;
    };

    std::vector<Bundle> bundles;

    const Bundle* Find(std::string_view bundleId) const;
    // Errors say what is wrong: not a JSON object, a bundle that is no object or has no items, a
    // quantity that is not a 32-bit integer.
    static ContentResult<FreeGiftBundleTable> Parse(std::string_view text);
};

}  // namespace gf
