#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "config/free_gift_bundle_table.h"
#include "config/free_gift_chance_table.h"

namespace gf {

class Resources;

// The game's tunable values with their compiled-in defaults, replaced by what the remote
// configuration service reports. Values are written from the service's worker thread and read on
// the main thread: numbers are atomics, texts sit behind a mutex, and IsReady is published with
// release order after the values, so a reader that sees it ready sees the values settled.
class RemoteConfig {
public:
    // One value as the service reports it, in every view a key may be read with.
    struct Value {
        std::int64_t longValue = 0;
        double doubleValue = 0;
        std::string stringValue;
        std::string source;  // where the value came from (static default, in-app default, remote)
    };
    using ValueLookup = std::function<Value(std::string_view key)>;
    using DefaultValue = std::variant<std::int32_t, float, std::string>;

    RemoteConfig();
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // The holder created last that is still alive; while there is none, a holder with the defaults
    // (never ready), so a tool or test without the boot scene reads sensible values.
    static RemoteConfig& Instance();

    bool IsReady() const { return _isReady.load(std::memory_order_acquire); }
    // Called once start-up has settled the values (fetched or not); there is no way back.
    void SetReady() { _isReady.store(true, std::memory_order_release); }

    std::int32_t FlexibleUpdateDays() const { return _flexibleUpdateDays.load(); }
    std::int32_t WindBoosterCostCoins() const { return _windBoosterCostCoins.load(); }
    std::int32_t RevealBoosterCostCoins() const { return _revealBoosterCostCoins.load(); }
    std::int32_t LightningBoosterCostCoins() const { return _lightningBoosterCostCoins.load(); }
    std::int32_t WindBoosterInitialQuantity() const { return _windBoosterInitialQuantity.load(); }
    std::int32_t RevealBoosterInitialQuantity() const { return _revealBoosterInitialQuantity.load(); }
    std::int32_t LightningBoosterInitialQuantity() const { return _lightningBoosterInitialQuantity.load(); }
    float DifficultyModifier() const { return _difficultyModifier.load(); }
    std::int32_t RewardedAdRewardCoins() const { return _rewardedAdRewardCoins.load(); }
    std::int32_t LevelUpRewardCoins() const { return _levelUpRewardCoins.load(); }
    std::string FreeGiftItemBundlesString() const;
    std::string FreeGiftChancesString() const;
    float FreeGiftHours() const { return _freeGiftHours.load(); }
    std::int32_t InitialNotificationsRequestLevelIndex() const {
        return _initialNotificationsRequestLevelIndex.load();
    }
    std::int32_t NotificationsRequestFrequency() const { return _notificationsRequestFrequency.load(); }

    void SetFlexibleUpdateDays(std::int32_t v) { _flexibleUpdateDays.store(v); }
    void SetWindBoosterCostCoins(std::int32_t v) { _windBoosterCostCoins.store(v); }
    void SetRevealBoosterCostCoins(std::int32_t v) { _revealBoosterCostCoins.store(v); }
    void SetLightningBoosterCostCoins(std::int32_t v) { _lightningBoosterCostCoins.store(v); }
    void SetWindBoosterInitialQuantity(std::int32_t v) { _windBoosterInitialQuantity.store(v); }
    void SetRevealBoosterInitialQuantity(std::int32_t v) { _revealBoosterInitialQuantity.store(v); }
    void SetLightningBoosterInitialQuantity(std::int32_t v) { _lightningBoosterInitialQuantity.store(v); }
    void SetDifficultyModifier(float v) { _difficultyModifier.store(v); }
    void SetRewardedAdRewardCoins(std::int32_t v) { _rewardedAdRewardCoins.store(v); }
    void SetLevelUpRewardCoins(std::int32_t v) { _levelUpRewardCoins.store(v); }
    void SetFreeGiftItemBundlesString(std::string v);
    void SetFreeGiftChancesString(std::string v);
    void SetFreeGiftHours(float v) { _freeGiftHours.store(v); }
    void SetInitialNotificationsRequestLevelIndex(std::int32_t v) {
        _initialNotificationsRequestLevelIndex.store(v);
    }
    void SetNotificationsRequestFrequency(std::int32_t v) { _notificationsRequestFrequency.store(v); }

    // The two free-gift tables, parsed from the current texts. A current text that does not parse
    // is logged and the packaged table stands in for it.
    FreeGiftBundleTable FreeGiftBundles() const;
    FreeGiftChanceTable FreeGiftChances() const;

    // First step of start-up: the packaged free-gift tables "FreeGifts/item_bundles" and
    // "FreeGifts/item_chances" become the values in use (a missing one is logged and stays "{}").
    void LoadPackagedTables(const Resources& resources);

    // The current values as in-app defaults for the service, in registration order.
    std::vector<std::pair<std::string, DefaultValue>> InAppDefaults() const;

    // Re-reads every known key listed in `keys` through `lookup`, logging "<key> = <value> source
    // <source>" for each; unknown keys are ignored, unlisted ones keep their value. Integers keep
    // the low 32 bits of the 64-bit view, floats narrow the double view, texts take the string view.
    void UpdateValues(const std::vector<std::string>& keys, const ValueLookup& lookup);

private:
    std::atomic<std::int32_t> _flexibleUpdateDays{5};
    std::atomic<std::int32_t> _windBoosterCostCoins{150};
    std::atomic<std::int32_t> _revealBoosterCostCoins{100};
    std::atomic<std::int32_t> _lightningBoosterCostCoins{200};
    std::atomic<std::int32_t> _windBoosterInitialQuantity{1};
    std::atomic<std::int32_t> _revealBoosterInitialQuantity{1};
    std::atomic<std::int32_t> _lightningBoosterInitialQuantity{1};
    std::atomic<float> _difficultyModifier{1.0f};
    std::atomic<std::int32_t> _rewardedAdRewardCoins{25};
    std::atomic<std::int32_t> _levelUpRewardCoins{250};
    std::atomic<float> _freeGiftHours{24.0f};
    std::atomic<std::int32_t> _initialNotificationsRequestLevelIndex{15};
    std::atomic<std::int32_t> _notificationsRequestFrequency{15};
    std::atomic<bool> _isReady{false};

    mutable std::mutex _textMutex;
    std::string _freeGiftItemBundlesString = "{}";
    std::string _freeGiftChancesString = "{}";
    std::string _packagedItemBundles = "{}";
    std::string _packagedChances = "{}";

    struct DefaultsTag {};
    explicit RemoteConfig(DefaultsTag) {}
};

}  // namespace gf
