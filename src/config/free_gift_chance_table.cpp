/*
 * Reads the free-gift draw weights from JSON text, keeping their written order and failing the
 * whole text at the first bad weight. An empty object succeeds with no entries, so the caller has
 * to deal with an empty table.
 */
#include <nlohmann/json.hpp>

#include <cmath>

#include "config/free_gift_chance_table.h"
#include "engine/log/format.h"

namespace gf {

using nlohmann::ordered_json;

ContentResult<FreeGiftChanceTable> FreeGiftChanceTable::Parse(std::string_view text) {
    using Result = ContentResult<FreeGiftChanceTable>;
    ordered_json root = ordered_json::parse(text, nullptr, false);
    if (root.is_discarded()) return Result::Fail("the chance table is not valid JSON");
    if (!root.is_object()) return Result::Fail("the chance table is not a JSON object");
    FreeGiftChanceTable table;
    for (const auto& [id, weight] : root.items()) {
        // A non-number becomes -1 and so fails the same test as a negative weight. A number too
        // large for a float, such as 1e39, ends up infinite and is caught by isfinite; 0 passes.
        const float w = weight.is_number() ? weight.get<float>() : -1.0f;
        if (!(w >= 0.0f) || !std::isfinite(w))
            return Result::Fail(Format("weight of bundle \"{0}\" must be a non-negative number", id));
        table.entries.push_back({id, w});
    }
    return Result::Ok(std::move(table));
}

}  // namespace gf
