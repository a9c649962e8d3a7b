#include "config/remote_config.h"

#include <algorithm>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"

namespace gf {

namespace {

std::atomic<RemoteConfig*> gInstance{nullptr};

constexpr std::string_view kBundlesResource = "FreeGifts/item_bundles";
constexpr std::string_view kChancesResource = "FreeGifts/item_chances";

// How a key is shown in the log line.
enum class Shown { Long, Double, Text };

// Wider remote integers wrap to their low 32 bits, as the service's own clients do.
std::int32_t Low32(const RemoteConfig::Value& v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v.longValue));
}
float Narrow(const RemoteConfig::Value& v) {
    return static_cast<float>(v.doubleValue);
}

struct KeyInfo {
    std::string_view key;
    Shown shown;
    void (*apply)(RemoteConfig&, const RemoteConfig::Value&);
};

// The order in which a fetched set of keys is read and logged.
constexpr KeyInfo kUpdateOrder[] = {
    {"flexible_update_days", Shown::Long,
     [](RemoteConfig& c, const RemoteConfig::Value& v) { c.SetFlexibleUpdateDays(Low32(v)); }},
    {"wind_booster_initial_quantity", Shown::Long,
     [](RemoteConfig& c, const RemoteConfig::Value& v) { c.SetWindBoosterInitialQuantity(Low32(v)); }},
    {"reveal_booster_initial_quantity", Shown::Long,
     [](RemoteConfig& c, const RemoteConfig::Value& v) { c.SetRevealBoosterInitialQuantity(Low32(v)); }},
    {"lightning_booster_initial_quantity", Shown::Long,
     [](RemoteConfig& c, const RemoteConfig::Value& v) { c.SetLightningBoosterInitialQuantity(Low32(v)); }},
    {"wind_booster_cost_coins", Shown::Long,
     [](RemoteConfig& c, const RemoteConfig::Value& v) { c.SetWindBoosterCostCoins(Low32(v)); }},
    {"reveal_booster_cost_coins", Shown::Long,
     [](RemoteConfig& c, const RemoteConfig::Value& v) { c.SetRevealBoosterCostCoins(Low32(v)); }},
    {"lightning_booster_cost_coins", Shown::Long,
     [](RemoteConfig& c, const RemoteConfig::Value& v) { c.SetLightningBoosterCostCoins(Low32(v)); }},
    {"rewarded_ad_reward_coins", Shown::Long,
     [](RemoteConfig& c, const RemoteConfig::Value& v) { c.SetRewardedAdRewardCoins(Low32(v)); }},
    {"level_up_reward_coins", Shown::Long,
     [](RemoteConfig& c, const RemoteConfig::Value& v) { c.SetLevelUpRewardCoins(Low32(v)); }},
    {"difficulty_modifier", Shown::Double,
     [](RemoteConfig& c, const RemoteConfig::Value& v) { c.SetDifficultyModifier(Narrow(v)); }},
    {"free_gift_item_bundles", Shown::Text,
     [](RemoteConfig& c, const RemoteConfig::Value& v) { c.SetFreeGiftItemBundlesString(v.stringValue); }},
    {"free_gift_chances", Shown::Text,
     [](RemoteConfig& c, const RemoteConfig::Value& v) { c.SetFreeGiftChancesString(v.stringValue); }},
    {"free_gift_hours", Shown::Text,
     [](RemoteConfig& c, const RemoteConfig::Value& v) { c.SetFreeGiftHours(Narrow(v)); }},
    {"initial_notifications_request_level_index", Shown::Long,
     [](RemoteConfig& c, const RemoteConfig::Value& v) {
         c.SetInitialNotificationsRequestLevelIndex(Low32(v));
     }},
    {"notifications_request_frequency", Shown::Long,
     [](RemoteConfig& c, const RemoteConfig::Value& v) { c.SetNotificationsRequestFrequency(Low32(v)); }},
};

// The parsed table of `current`, else (logged under `key`) the parsed packaged table.
template <class Table>
Table ParseOrPackaged(std::string_view key, const std::string& current, const std::string& packaged) {
    auto table = Table::Parse(current);
    if (table) return std::move(*table);
    LogError(Format("Remote value \"{0}\": {1}; using the packaged table", key, table.error));
    auto fallback = Table::Parse(packaged);
    return fallback ? std::move(*fallback) : Table{};
}

}  // namespace

RemoteConfig::RemoteConfig() {
    gInstance.store(this);
}

RemoteConfig::~RemoteConfig() {
    RemoteConfig* self = this;
    gInstance.compare_exchange_strong(self, nullptr);
}

RemoteConfig& RemoteConfig::Instance() {
    if (RemoteConfig* instance = gInstance.load()) return *instance;
    static RemoteConfig defaults{DefaultsTag{}};
    return defaults;
}

std::string RemoteConfig::FreeGiftItemBundlesString() const {
    std::lock_guard lock(_textMutex);
    return _freeGiftItemBundlesString;
}

std::string RemoteConfig::FreeGiftChancesString() const {
    std::lock_guard lock(_textMutex);
    return _freeGiftChancesString;
}

void RemoteConfig::SetFreeGiftItemBundlesString(std::string v) {
    std::lock_guard lock(_textMutex);
    _freeGiftItemBundlesString = std::move(v);
}

void RemoteConfig::SetFreeGiftChancesString(std::string v) {
    std::lock_guard lock(_textMutex);
    _freeGiftChancesString = std::move(v);
}

FreeGiftBundleTable RemoteConfig::FreeGiftBundles() const {
    std::string current, packaged;
    {
        std::lock_guard lock(_textMutex);
        current = _freeGiftItemBundlesString;
        packaged = _packagedItemBundles;
    }
    return ParseOrPackaged<FreeGiftBundleTable>("free_gift_item_bundles", current, packaged);
}

FreeGiftChanceTable RemoteConfig::FreeGiftChances() const {
    std::string current, packaged;
    {
        std::lock_guard lock(_textMutex);
        current = _freeGiftChancesString;
        packaged = _packagedChances;
    }
    return ParseOrPackaged<FreeGiftChanceTable>("free_gift_chances", current, packaged);
}

void RemoteConfig::LoadPackagedTables(const Resources& resources) {
    auto bundles = resources.LoadText(kBundlesResource);
    auto chances = resources.LoadText(kChancesResource);
    if (!bundles) LogError(Format("Free-gift table \"{0}\": resource not found", kBundlesResource));
    if (!chances) LogError(Format("Free-gift table \"{0}\": resource not found", kChancesResource));
    std::lock_guard lock(_textMutex);
    if (bundles) _freeGiftItemBundlesString = _packagedItemBundles = *bundles;
    if (chances) _freeGiftChancesString = _packagedChances = *chances;
}

std::vector<std::pair<std::string, RemoteConfig::DefaultValue>> RemoteConfig::InAppDefaults() const {
    return {
        {"flexible_update_days", FlexibleUpdateDays()},
        {"wind_booster_cost_coins", WindBoosterCostCoins()},
        {"reveal_booster_cost_coins", RevealBoosterCostCoins()},
        {"lightning_booster_cost_coins", LightningBoosterCostCoins()},
        {"wind_booster_initial_quantity", WindBoosterInitialQuantity()},
        {"reveal_booster_initial_quantity", RevealBoosterInitialQuantity()},
        {"lightning_booster_initial_quantity", LightningBoosterInitialQuantity()},
        {"difficulty_modifier", DifficultyModifier()},
        {"rewarded_ad_reward_coins", RewardedAdRewardCoins()},
        {"level_up_reward_coins", LevelUpRewardCoins()},
        {"free_gift_item_bundles", FreeGiftItemBundlesString()},
        {"free_gift_chances", FreeGiftChancesString()},
        {"free_gift_hours", FreeGiftHours()},
        {"initial_notifications_request_level_index", InitialNotificationsRequestLevelIndex()},
        {"notifications_request_frequency", NotificationsRequestFrequency()},
    };
}

void RemoteConfig::UpdateValues(const std::vector<std::string>& keys, const ValueLookup& lookup) {
    for (const KeyInfo& info : kUpdateOrder) {
        if (std::find(keys.begin(), keys.end(), info.key) == keys.end()) continue;
        const Value value = lookup(info.key);
        const std::string line = std::string(info.key) + " = {0} source {1}";
        switch (info.shown) {
            case Shown::Long:
                LogInfo(Format(line, value.longValue, value.source));
                break;
            case Shown::Double:
                LogInfo(Format(line, value.doubleValue, value.source));
                break;
            case Shown::Text:
                LogInfo(Format(line, value.stringValue, value.source));
                break;
        }
        info.apply(*this, value);
    }
}

}  // namespace gf
