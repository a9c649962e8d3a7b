#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/free_gift_bundle_table.h"
#include "config/free_gift_chance_table.h"
#include "platform/remote_config_value.h"

namespace gf {

class IRemoteConfigService;
class Resources;

// The remote keys, in the order their in-app defaults are registered.
enum class RemoteKey {
    FlexibleUpdateDays,
    WindBoosterCostCoins,
    RevealBoosterCostCoins,
    LightningBoosterCostCoins,
    WindBoosterInitialQuantity,
    RevealBoosterInitialQuantity,
    LightningBoosterInitialQuantity,
    DifficultyModifier,
    RewardedAdRewardCoins,
    LevelUpRewardCoins,
    FreeGiftItemBundles,
    FreeGiftChances,
    FreeGiftHours,
    InitialNotificationsRequestLevelIndex,
    NotificationsRequestFrequency,
};
inline constexpr std::size_t kRemoteKeyCount = 15;

enum class RemoteKeyType { Int32, Float, Text };

// One remote key: everything about it in one place, so a new key is one line of the table.
struct RemoteKeyDescriptor {
    RemoteKey id;
    std::string_view key;
    RemoteKeyType type;
    RemoteKeyType shownAs;          // the view its log line shows
    double numberDefault;           // numbers
    std::string_view packagedText;  // texts: the packaged resource that is their default
    int updateOrder;                // position when a set of keys is read again
};

// The game's tunable values with their compiled-in defaults, replaced by what the remote
// configuration service reports. Values are written from the service's worker thread and read on
// the main thread: numbers are single atomic words, texts sit behind a mutex, and IsReady is
// published with release order after the values, so a reader that sees it ready sees them settled.
class RemoteConfig : public std::enable_shared_from_this<RemoteConfig> {
public:
    using Value = RemoteConfigValue;
    using ValueLookup = std::function<Value(std::string_view key)>;
    using DefaultValue = RemoteDefaultValue;

    RemoteConfig();
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // The holder created last that is still alive; while there is none, a holder with the defaults
    // (never ready), so a tool or test without the boot scene reads sensible values.
    static RemoteConfig& Instance();
    // The table of keys in registration order.
    static std::span<const RemoteKeyDescriptor> KeyTable();

    bool IsReady() const { return _isReady.load(std::memory_order_acquire); }
    // Called once start-up has settled the values (fetched or not); there is no way back.
    void SetReady() { _isReady.store(true, std::memory_order_release); }

    // The value of a whole-number key (a booster's price or starting stock read by its row).
    std::int32_t Int(RemoteKey key) const;

    std::int32_t FlexibleUpdateDays() const { return Int(RemoteKey::FlexibleUpdateDays); }
    std::int32_t WindBoosterCostCoins() const { return Int(RemoteKey::WindBoosterCostCoins); }
    std::int32_t RevealBoosterCostCoins() const { return Int(RemoteKey::RevealBoosterCostCoins); }
    std::int32_t LightningBoosterCostCoins() const { return Int(RemoteKey::LightningBoosterCostCoins); }
    std::int32_t WindBoosterInitialQuantity() const { return Int(RemoteKey::WindBoosterInitialQuantity); }
    std::int32_t RevealBoosterInitialQuantity() const { return Int(RemoteKey::RevealBoosterInitialQuantity); }
    std::int32_t LightningBoosterInitialQuantity() const {
        return Int(RemoteKey::LightningBoosterInitialQuantity);
    }
    float DifficultyModifier() const { return Float(RemoteKey::DifficultyModifier); }
    std::int32_t RewardedAdRewardCoins() const { return Int(RemoteKey::RewardedAdRewardCoins); }
    std::int32_t LevelUpRewardCoins() const { return Int(RemoteKey::LevelUpRewardCoins); }
    std::string FreeGiftItemBundlesString() const { return Text(RemoteKey::FreeGiftItemBundles); }
    std::string FreeGiftChancesString() const { return Text(RemoteKey::FreeGiftChances); }
    float FreeGiftHours() const { return Float(RemoteKey::FreeGiftHours); }
    std::int32_t InitialNotificationsRequestLevelIndex() const {
        return Int(RemoteKey::InitialNotificationsRequestLevelIndex);
    }
    std::int32_t NotificationsRequestFrequency() const {
        return Int(RemoteKey::NotificationsRequestFrequency);
    }

    void SetFlexibleUpdateDays(std::int32_t v) { SetInt(RemoteKey::FlexibleUpdateDays, v); }
    void SetWindBoosterCostCoins(std::int32_t v) { SetInt(RemoteKey::WindBoosterCostCoins, v); }
    void SetRevealBoosterCostCoins(std::int32_t v) { SetInt(RemoteKey::RevealBoosterCostCoins, v); }
    void SetLightningBoosterCostCoins(std::int32_t v) { SetInt(RemoteKey::LightningBoosterCostCoins, v); }
    void SetWindBoosterInitialQuantity(std::int32_t v) { SetInt(RemoteKey::WindBoosterInitialQuantity, v); }
    void SetRevealBoosterInitialQuantity(std::int32_t v) {
        SetInt(RemoteKey::RevealBoosterInitialQuantity, v);
    }
    void SetLightningBoosterInitialQuantity(std::int32_t v) {
        SetInt(RemoteKey::LightningBoosterInitialQuantity, v);
    }
    void SetDifficultyModifier(float v) { SetFloat(RemoteKey::DifficultyModifier, v); }
    void SetRewardedAdRewardCoins(std::int32_t v) { SetInt(RemoteKey::RewardedAdRewardCoins, v); }
    void SetLevelUpRewardCoins(std::int32_t v) { SetInt(RemoteKey::LevelUpRewardCoins, v); }
    void SetFreeGiftItemBundlesString(std::string v) {
        SetText(RemoteKey::FreeGiftItemBundles, std::move(v));
    }
    void SetFreeGiftChancesString(std::string v) { SetText(RemoteKey::FreeGiftChances, std::move(v)); }
    void SetFreeGiftHours(float v) { SetFloat(RemoteKey::FreeGiftHours, v); }
    void SetInitialNotificationsRequestLevelIndex(std::int32_t v) {
        SetInt(RemoteKey::InitialNotificationsRequestLevelIndex, v);
    }
    void SetNotificationsRequestFrequency(std::int32_t v) {
        SetInt(RemoteKey::NotificationsRequestFrequency, v);
    }

    // The two free-gift tables, parsed from the current texts and taken as a pair: the draw and the
    // payment must agree, so both current tables are used, or (logged) both packaged ones. The
    // current pair is refused when either text does not parse or is empty, or when a bundle id of
    // the chances has no bundle, or one whose first item is none of "coins", "hint", "wind" and
    // "lightning". A packaged pair with such a mismatch (logged) draws only bundles it can pay.
    struct FreeGiftTables {
        FreeGiftBundleTable bundles;
        FreeGiftChanceTable chances;
    };
    FreeGiftTables FreeGiftTablePair() const;
    FreeGiftBundleTable FreeGiftBundles() const { return FreeGiftTablePair().bundles; }
    FreeGiftChanceTable FreeGiftChances() const { return FreeGiftTablePair().chances; }

    // First step of start-up: the packaged free-gift tables "FreeGifts/item_bundles" and
    // "FreeGifts/item_chances" become the values in use (a missing one is logged and stays "{}").
    void LoadPackagedTables(const Resources& resources);

    // The current values as in-app defaults for the service, in registration order.
    RemoteDefaults InAppDefaults() const;

    // Re-reads every known key listed in `keys` through `lookup`, logging "<key> = <value> source
    // <source>" for each; unknown keys are ignored, unlisted ones keep their value. Integers keep
    // the low 32 bits of the 64-bit view, floats narrow the double view, texts take the string view.
    void UpdateValues(const std::vector<std::string>& keys, const ValueLookup& lookup);
    // The same, reading from the service start-up was given.
    void UpdateValues(const std::vector<std::string>& keys);

    // Start-up against the service: dependency check, in-app defaults, fetch, activation, the values,
    // ready, then real-time updates. The callbacks run on the service's worker; they keep this holder
    // alive, so it must be owned by a shared_ptr. The service must outlive the holder's use of it
    // (engine services stop their workers before anything else goes).
    void Start(IRemoteConfigService& service);
    // The service's real-time update: activate, then read the updated keys again.
    void OnConfigUpdateListener(const std::vector<std::string>& updatedKeys);
    // Ends real-time updates (the holder is going away).
    void Stop();

private:
    float Float(RemoteKey key) const;
    std::string Text(RemoteKey key) const;
    void SetInt(RemoteKey key, std::int32_t value);
    void SetFloat(RemoteKey key, float value);
    void SetText(RemoteKey key, std::string value);
    void OnActivated();

    // One word per key: an int32 or the bits of a float, by the key's type.
    std::atomic<std::uint32_t> _words[kRemoteKeyCount];
    std::atomic<bool> _isReady{false};

    mutable std::mutex _textMutex;
    std::string _texts[kRemoteKeyCount];
    std::string _packagedTexts[kRemoteKeyCount];

    std::atomic<IRemoteConfigService*> _service{nullptr};
    std::atomic<int> _updateListener{0};

    struct DefaultsTag {};
    explicit RemoteConfig(DefaultsTag);
};

}  // namespace gf
