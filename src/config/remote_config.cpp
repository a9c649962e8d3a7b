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

enum class Kind { Int, Float, FloatShownAsText, Text };

struct KeyInfo {
    std::string_view key;
    Kind kind;
};

// The order in which a fetched set of keys is read and logged.
constexpr KeyInfo kUpdateOrder[] = {
    {"flexible_update_days", Kind::Int},
    {"wind_booster_initial_quantity", Kind::Int},
    {"reveal_booster_initial_quantity", Kind::Int},
    {"lightning_booster_initial_quantity", Kind::Int},
    {"wind_booster_cost_coins", Kind::Int},
    {"reveal_booster_cost_coins", Kind::Int},
    {"lightning_booster_cost_coins", Kind::Int},
    {"rewarded_ad_reward_coins", Kind::Int},
    {"level_up_reward_coins", Kind::Int},
    {"difficulty_modifier", Kind::Float},
    {"free_gift_item_bundles", Kind::Text},
    {"free_gift_chances", Kind::Text},
    {"free_gift_hours", Kind::FloatShownAsText},
    {"initial_notifications_request_level_index", Kind::Int},
    {"notifications_request_frequency", Kind::Int},
};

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
    if (auto table = FreeGiftBundleTable::Parse(current))
        return std::move(*table);
    else
        LogError(
            Format("Remote value \"free_gift_item_bundles\": {0}; using the packaged table", table.error));
    auto fallback = FreeGiftBundleTable::Parse(packaged);
    return fallback ? std::move(*fallback) : FreeGiftBundleTable{};
}

FreeGiftChanceTable RemoteConfig::FreeGiftChances() const {
    std::string current, packaged;
    {
        std::lock_guard lock(_textMutex);
        current = _freeGiftChancesString;
        packaged = _packagedChances;
    }
    if (auto table = FreeGiftChanceTable::Parse(current))
        return std::move(*table);
    else
        LogError(Format("Remote value \"free_gift_chances\": {0}; using the packaged table", table.error));
    auto fallback = FreeGiftChanceTable::Parse(packaged);
    return fallback ? std::move(*fallback) : FreeGiftChanceTable{};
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
        switch (info.kind) {
            case Kind::Int:
                LogInfo(Format(line, value.longValue, value.source));
                break;
            case Kind::Float:
                LogInfo(Format(line, value.doubleValue, value.source));
                break;
            case Kind::FloatShownAsText:
            case Kind::Text:
                LogInfo(Format(line, value.stringValue, value.source));
                break;
        }
        // Wider remote integers wrap to their low 32 bits, as the service's own clients do.
        const auto low32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(value.longValue));
        const auto narrowed = static_cast<float>(value.doubleValue);
        const std::string_view key = info.key;
        if (key == "flexible_update_days")
            SetFlexibleUpdateDays(low32);
        else if (key == "wind_booster_initial_quantity")
            SetWindBoosterInitialQuantity(low32);
        else if (key == "reveal_booster_initial_quantity")
            SetRevealBoosterInitialQuantity(low32);
        else if (key == "lightning_booster_initial_quantity")
            SetLightningBoosterInitialQuantity(low32);
        else if (key == "wind_booster_cost_coins")
            SetWindBoosterCostCoins(low32);
        else if (key == "reveal_booster_cost_coins")
            SetRevealBoosterCostCoins(low32);
        else if (key == "lightning_booster_cost_coins")
            SetLightningBoosterCostCoins(low32);
        else if (key == "rewarded_ad_reward_coins")
            SetRewardedAdRewardCoins(low32);
        else if (key == "level_up_reward_coins")
            SetLevelUpRewardCoins(low32);
        else if (key == "difficulty_modifier")
            SetDifficultyModifier(narrowed);
        else if (key == "free_gift_item_bundles")
            SetFreeGiftItemBundlesString(value.stringValue);
        else if (key == "free_gift_chances")
            SetFreeGiftChancesString(value.stringValue);
        else if (key == "free_gift_hours")
            SetFreeGiftHours(narrowed);
        else if (key == "initial_notifications_request_level_index")
            SetInitialNotificationsRequestLevelIndex(low32);
        else if (key == "notifications_request_frequency")
            SetNotificationsRequestFrequency(low32);
    }
}

}  // namespace gf
