#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/free_gift_bundle_table.h"
#include "config/free_gift_chance_table.h"

namespace gf {

class Random;

// The free-gift draw and bundles, read from the tables the remote configuration holds at the moment
// of the call (a broken or empty remote table is replaced by the packaged one there).
namespace FreeGift {

// A bundle id drawn by weight, or nothing when the table is empty.
std::optional<std::string> GetRandomBundleId(Random& random);
// The bundle of `bundleId`, or nothing (logged) when the table has no such bundle.
std::optional<FreeGiftBundleTable::Bundle> GetBundleItems(std::string_view bundleId);

// The walk of the draw: the first id whose running sum of weights reaches `r` (0 <= r <= total),
// sums added in table order in 32-bit floats.
std::optional<std::string> PickBundleId(const FreeGiftChanceTable& table, float r);
float TotalWeight(const FreeGiftChanceTable& table);

}  // namespace FreeGift
}  // namespace gf
