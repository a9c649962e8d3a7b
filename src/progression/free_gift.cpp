/*
 * Draws a free-gift bundle id by weight and, as a separate step, looks up the bundle behind an id.
 * A drawn id can therefore still turn out to have no bundle, which the lookup logs.
 */
#include "progression/free_gift.h"

#include "config/remote_config.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/time/random.h"

namespace gf::FreeGift {

float TotalWeight(const FreeGiftChanceTable& table) {
    float total = 0;
    for (const auto& entry : table.entries) total += entry.weight;
    return total;
}

// With weights 50, 30 and 20, r = 60 passes the first sum of 50 and stops at 80, the second entry;
// r = 50 still belongs to the first.
std::optional<std::string> PickBundleId(const FreeGiftChanceTable& table, float r) {
    float sum = 0;
    for (const auto& entry : table.entries) {
        sum += entry.weight;
        if (r <= sum) return entry.bundleId;
    }
    // Only a rounding slip past the total gets here: the last bundle is the one it fell beside.
    if (!table.entries.empty()) return table.entries.back().bundleId;
    return std::nullopt;
}

std::optional<std::string> GetRandomBundleId(Random& random) {
    FreeGiftChanceTable table = RemoteConfig::Instance().FreeGiftChances();
    if (table.entries.empty()) return std::nullopt;
    return PickBundleId(table, random.Range(0.0f, TotalWeight(table)));
}

std::optional<FreeGiftBundleTable::Bundle> GetBundleItems(std::string_view bundleId) {
    FreeGiftBundleTable table = RemoteConfig::Instance().FreeGiftBundles();
    // The bundle is copied out because `table` is local and the found pointer does not outlive the
    // call.
    if (const auto* bundle = table.Find(bundleId)) return *bundle;
    LogError(Format("Free gift: no bundle \"{0}\" in the bundle table", bundleId));
    return std::nullopt;
}

}  // namespace gf::FreeGift
