/*
 * Reads the free-gift bundles from JSON text into a plain table and looks them up by id. Parsing
 * is all or nothing: the first bad entry fails the whole text. The ordered JSON type keeps the
 * members as written, which matters because a bundle's first item is the one paid out.
 */
#include <nlohmann/json.hpp>

#include "config/free_gift_bundle_table.h"
#include "engine/log/format.h"
#include "json/json_read.h"

namespace gf {

using nlohmann::ordered_json;

// The pointer leads into `bundles`, so it holds only while the table lives and that vector is
// unchanged.
const FreeGiftBundleTable::Bundle* FreeGiftBundleTable::Find(std::string_view bundleId) const {
    for (const auto& bundle : bundles)
        if (bundle.id == bundleId) return &bundle;
    return nullptr;
}

ContentResult<FreeGiftBundleTable> FreeGiftBundleTable::Parse(std::string_view text) {
    using Result = ContentResult<FreeGiftBundleTable>;
    // The false turns exceptions off; bad syntax yields a discarded value instead.
    ordered_json root = ordered_json::parse(text, nullptr, false);
    if (root.is_discarded()) return Result::Fail("the bundle table is not valid JSON");
    if (!root.is_object()) return Result::Fail("the bundle table is not a JSON object");
    FreeGiftBundleTable table;
    for (const auto& [id, items] : root.items()) {
        if (!items.is_object() || items.empty())
            return Result::Fail(Format("bundle \"{0}\" must be an object with at least one item", id));
        Bundle bundle{id, {}};
        for (const auto& [itemId, quantity] : items.items()) {
            std::optional<std::int32_t> q;
            // A fraction, even 2.0, or a string leaves q empty and fails below.
            if (quantity.is_number_integer()) q = json_read::AsInt32(quantity);
            if (!q)
                return Result::Fail(
                    Format("bundle \"{0}\": quantity of \"{1}\" must be a 32-bit integer", id, itemId));
            bundle.items.push_back({itemId, *q});
        }
        table.bundles.push_back(std::move(bundle));
    }
    return Result::Ok(std::move(table));
}

}  // namespace gf
