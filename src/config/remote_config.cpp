/*
 * Holds the game's remotely tunable values and keeps them usable whether or not the remote service
 * answers. A constant table gives each key its type, default and update order; numbers live in
 * atomic 32-bit words and texts behind a mutex, so they can be read while another thread stores
 * new ones. Start runs a chain of callbacks: dependency check, defaults, fetch, activation; each
 * way out of it ends in SetReady, on failure with the values already held. After activation a
 * listener applies later changes until Stop. The free-gift tables are parsed and checked against
 * each other only when FreeGiftTablePair is called.
 */
#include "config/remote_config.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "platform/remote_config_service.h"

namespace gf {

namespace {

// The instance that Instance() hands out. It is a plain pointer without ownership: the public
// constructor sets it and the destructor clears it.
std::atomic<RemoteConfig*> gInstance{nullptr};

using T = RemoteKeyType;

// Registration order is the table's order; updateOrder is the order in which a set of keys is read
// again and logged. The free-gift hours are a number but logged in the service's text of them.
constexpr RemoteKeyDescriptor kKeys[] = {
    {RemoteKey::FlexibleUpdateDays, "flexible_update_days", T::Int32, T::Int32, 5, {}, 0},
    {RemoteKey::WindBoosterCostCoins, "wind_booster_cost_coins", T::Int32, T::Int32, 150, {}, 4},
    {RemoteKey::RevealBoosterCostCoins, "reveal_booster_cost_coins", T::Int32, T::Int32, 100, {}, 5},
    {RemoteKey::LightningBoosterCostCoins, "lightning_booster_cost_coins", T::Int32, T::Int32, 200, {}, 6},
    {RemoteKey::WindBoosterInitialQuantity, "wind_booster_initial_quantity", T::Int32, T::Int32, 1, {}, 1},
    {RemoteKey::RevealBoosterInitialQuantity,
     "reveal_booster_initial_quantity",
     T::Int32,
     T::Int32,
     1,
     {},
     2},
    {RemoteKey::LightningBoosterInitialQuantity,
     "lightning_booster_initial_quantity",
     T::Int32,
     T::Int32,
     1,
     {},
     3},
    {RemoteKey::DifficultyModifier, "difficulty_modifier", T::Float, T::Float, 1.0, {}, 9},
    {RemoteKey::RewardedAdRewardCoins, "rewarded_ad_reward_coins", T::Int32, T::Int32, 25, {}, 7},
    {RemoteKey::LevelUpRewardCoins, "level_up_reward_coins", T::Int32, T::Int32, 250, {}, 8},
    {RemoteKey::FreeGiftItemBundles, "free_gift_item_bundles", T::Text, T::Text, 0, "FreeGifts/item_bundles",
     10},
    {RemoteKey::FreeGiftChances, "free_gift_chances", T::Text, T::Text, 0, "FreeGifts/item_chances", 11},
    {RemoteKey::FreeGiftHours, "free_gift_hours", T::Float, T::Text, 24.0, {}, 12},
    {RemoteKey::InitialNotificationsRequestLevelIndex,
     "initial_notifications_request_level_index",
     T::Int32,
     T::Int32,
     15,
     {},
     13},
    {RemoteKey::NotificationsRequestFrequency,
     "notifications_request_frequency",
     T::Int32,
     T::Int32,
     15,
     {},
     14},
};
static_assert(std::size(kKeys) == kRemoteKeyCount);

// Checks that row i describes the key with value i, so a key can index the table directly, and
// that the update orders are a permutation of 0 to kRemoteKeyCount - 1. A new row needs both, or
// the build stops.
constexpr bool TableIsConsistent() {
    bool seen[kRemoteKeyCount] = {};
    for (std::size_t i = 0; i < kRemoteKeyCount; ++i) {
        if (static_cast<std::size_t>(kKeys[i].id) != i) return false;
        // A negative order turns into a huge unsigned number here, so the single range check below
        // catches it too.
        const auto order = static_cast<std::size_t>(kKeys[i].updateOrder);
        if (order >= kRemoteKeyCount || seen[order]) return false;
        seen[order] = true;
    }
    return true;
}
static_assert(TableIsConsistent(), "keys out of enum order, or an update order used twice");

// The keys in the order a set of them is read again.
constexpr auto kUpdateOrder = [] {
    // Slots start as null pointers. The check above proves that each one gets filled, since as
    // many distinct orders as there are slots leave no gap; UpdateValues relies on that and
    // dereferences them unchecked.
    std::array<const RemoteKeyDescriptor*, kRemoteKeyCount> order{};
    for (const auto& d : kKeys) order[static_cast<std::size_t>(d.updateOrder)] = &d;
    return order;
}();

std::size_t Index(RemoteKey key) {
    return static_cast<std::size_t>(key);
}

// Wider remote integers wrap to their low 32 bits, as the service's own clients do.
std::int32_t Low32(std::int64_t v) {
    // Going through the unsigned type drops the high bits: 4294967301 (2^32 + 5) becomes 5, and
    // 2147483648 becomes -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

bool Empty(const FreeGiftBundleTable& table) {
    return table.bundles.empty();
}
bool Empty(const FreeGiftChanceTable& table) {
    return table.entries.empty();
}

// Why the table read from `text` cannot be used, or nothing. An empty table would leave the player
// without a gift to collect, so it counts as broken too.
template <class Table>
std::optional<std::string> Problem(const ContentResult<Table>& table) {
    // The error is tested first because the table may be dereferenced only after a successful
    // parse.
    if (!table) return table.error;
    if (Empty(*table)) return std::string("the table is empty");
    return std::nullopt;
}

// The match is exact, including case. A bundle whose first item has another id counts as
// unpayable, so a new kind of gift has to be added here as well.
bool PayableItem(std::string_view itemId) {
    return itemId == "coins" || itemId == "hint" || itemId == "wind" || itemId == "lightning";
}

// The chance entries whose bundle the bundle table cannot pay: missing, or its first item unknown.
std::vector<std::string> UnpayableDraws(const FreeGiftBundleTable& bundles, const FreeGiftChanceTable& chances) {
    std::vector<std::string> unpayable;
    // The weight plays no part: an entry with weight 0 must be payable too. A bundle id listed
    // twice among the chances is also reported twice.
    for (const auto& entry : chances.entries) {
        const auto* bundle = bundles.Find(entry.bundleId);
        if (!bundle || bundle->items.empty() || !PayableItem(bundle->items.front().id))
            unpayable.push_back(entry.bundleId);
    }
    return unpayable;
}

std::string Quoted(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) out += (out.empty() ? "\"" : ", \"") + id + "\"";
    return out;
}

}  // namespace

// Fills in the built-in values without touching gInstance, so the fallback object in Instance()
// can be built without becoming the current instance.
RemoteConfig::RemoteConfig(DefaultsTag) {
    for (const auto& d : kKeys) {
        const std::size_t i = Index(d.id);
        switch (d.type) {
            case T::Int32:
                _words[i].store(static_cast<std::uint32_t>(static_cast<std::int32_t>(d.numberDefault)));
                break;
            case T::Float:
                // Floats share the word array with the integers by their bit pattern: 1.0 is
                // stored as 0x3F800000, not as the integer 1.
                _words[i].store(std::bit_cast<std::uint32_t>(static_cast<float>(d.numberDefault)));
                break;
            case T::Text:
                _words[i].store(0);
                // An empty JSON object until LoadPackagedTables runs. Current and packaged text
                // are set alike, so FreeGiftTablePair sees the packaged tables as in use and logs
                // no remote problem.
                _texts[i] = _packagedTexts[i] = "{}";
                break;
        }
    }
}

RemoteConfig::RemoteConfig() : RemoteConfig(DefaultsTag{}) {
    gInstance.store(this);
}

RemoteConfig::~RemoteConfig() {
    RemoteConfig* self = this;
    // Clears the pointer only if it still names this object, so destroying an older instance does
    // not unregister a newer one. A failed exchange overwrites its first argument, which is why
    // `self` is a local copy.
    gInstance.compare_exchange_strong(self, nullptr);
}

// With no live instance, callers get a static object holding the built-in defaults, so reading a
// value early or late still works. The reference to a live instance is valid only as long as that
// instance.
RemoteConfig& RemoteConfig::Instance() {
    if (RemoteConfig* instance = gInstance.load()) return *instance;
    static RemoteConfig defaults{DefaultsTag{}};
    return defaults;
}

std::span<const RemoteKeyDescriptor> RemoteConfig::KeyTable() {
    return kKeys;
}

std::int32_t RemoteConfig::Int(RemoteKey key) const {
    return static_cast<std::int32_t>(_words[Index(key)].load());
}
// The key's type is not checked. Asking for an Int32 key here would read the integer's bits as a
// float: 150 would come out as about 2.1e-43.
float RemoteConfig::Float(RemoteKey key) const {
    return std::bit_cast<float>(_words[Index(key)].load());
}
// Returns a copy made under the lock, so the caller's text stays intact while SetText replaces the
// stored one.
std::string RemoteConfig::Text(RemoteKey key) const {
    std::lock_guard lock(_textMutex);
    return _texts[Index(key)];
}
void RemoteConfig::SetInt(RemoteKey key, std::int32_t value) {
    _words[Index(key)].store(static_cast<std::uint32_t>(value));
}
void RemoteConfig::SetFloat(RemoteKey key, float value) {
    _words[Index(key)].store(std::bit_cast<std::uint32_t>(value));
}
void RemoteConfig::SetText(RemoteKey key, std::string value) {
    std::lock_guard lock(_textMutex);
    _texts[Index(key)] = std::move(value);
}

// Returns the current tables if both parse, neither is empty and each chance can be paid;
// otherwise the packaged pair, cut down to what can be paid.
RemoteConfig::FreeGiftTables RemoteConfig::FreeGiftTablePair() const {
    std::string bundlesText, chancesText, packagedBundles, packagedChances;
    {
        // The texts are copied under one lock and parsed outside it. An update stores the two
        // tables one after the other, so a read in between can see a new one beside an old one;
        // the agreement check below turns down a mix that cannot be paid.
        std::lock_guard lock(_textMutex);
        bundlesText = _texts[Index(RemoteKey::FreeGiftItemBundles)];
        chancesText = _texts[Index(RemoteKey::FreeGiftChances)];
        packagedBundles = _packagedTexts[Index(RemoteKey::FreeGiftItemBundles)];
        packagedChances = _packagedTexts[Index(RemoteKey::FreeGiftChances)];
    }
    // The tables in use are the packaged ones until a remote value replaces either.
    const bool packagedInUse = bundlesText == packagedBundles && chancesText == packagedChances;
    auto bundles = FreeGiftBundleTable::Parse(bundlesText);
    auto chances = FreeGiftChanceTable::Parse(chancesText);
    std::string problem;
    // The order of the tests matters: UnpayableDraws dereferences both tables, so it runs only
    // after both have passed Problem.
    if (auto why = Problem(bundles))
        problem = Format("Remote value \"free_gift_item_bundles\": {0}", *why);
    else if (auto why = Problem(chances))
        problem = Format("Remote value \"free_gift_chances\": {0}", *why);
    else if (auto unpayable = UnpayableDraws(*bundles, *chances); !unpayable.empty())
        problem = Format(
            "Remote values \"free_gift_chances\" and \"free_gift_item_bundles\" do not agree: the "
            "chances name {0}, which the bundles cannot pay",
            Quoted(unpayable));
    if (problem.empty()) return {std::move(*bundles), std::move(*chances)};

    // The packaged pair goes together, so the draw never names a bundle the payment lacks.
    if (!packagedInUse) LogError(problem + "; using the packaged tables");
    // A packaged text that does not parse leaves its half empty. Without bundles no chance can be
    // paid, so the chances are then emptied below as well.
    FreeGiftTables pair;
    if (auto packaged = FreeGiftBundleTable::Parse(packagedBundles)) pair.bundles = std::move(*packaged);
    if (auto packaged = FreeGiftChanceTable::Parse(packagedChances)) pair.chances = std::move(*packaged);
    if (auto unpayable = UnpayableDraws(pair.bundles, pair.chances); !unpayable.empty()) {
        LogError(Format("Packaged free-gift chances name {0}, which the packaged bundles cannot pay; "
                        "they are not drawn",
                        Quoted(unpayable)));
        // If the chances name bundles a and b but only a can be paid, b is removed and a keeps its
        // weight. The order of the remaining entries is unchanged.
        std::erase_if(pair.chances.entries, [&](const FreeGiftChanceTable::Entry& e) {
            return std::find(unpayable.begin(), unpayable.end(), e.bundleId) != unpayable.end();
        });
    }
    return pair;
}

// Call this before Start: it overwrites the current texts, so a later call would replace fetched
// tables, and the defaults given to the service would lack the packaged ones. A resource that is
// not found is logged and leaves that key's text as it was.
void RemoteConfig::LoadPackagedTables(const Resources& resources) {
    for (const auto& d : kKeys) {
        if (d.type != T::Text) continue;
        auto text = resources.LoadText(d.packagedText);
        if (!text) {
            LogError(Format("Free-gift table \"{0}\": resource not found", d.packagedText));
            continue;
        }
        std::lock_guard lock(_textMutex);
        _texts[Index(d.id)] = _packagedTexts[Index(d.id)] = *text;
    }
}

// Reads the values held now, not the table's number defaults, so the packaged texts go to the
// service as defaults too.
RemoteDefaults RemoteConfig::InAppDefaults() const {
    RemoteDefaults defaults;
    defaults.reserve(kRemoteKeyCount);
    for (const auto& d : kKeys) {
        switch (d.type) {
            case T::Int32:
                defaults.emplace_back(std::string(d.key), Int(d.id));
                break;
            case T::Float:
                defaults.emplace_back(std::string(d.key), Float(d.id));
                break;
            case T::Text:
                defaults.emplace_back(std::string(d.key), Text(d.id));
                break;
        }
    }
    return defaults;
}

void RemoteConfig::UpdateValues(const std::vector<std::string>& keys, const ValueLookup& lookup) {
    // Walks the table instead of `keys`, so the order is fixed, a key named twice is read once,
    // and names without a row are ignored.
    for (const RemoteKeyDescriptor* d : kUpdateOrder) {
        if (std::find(keys.begin(), keys.end(), d->key) == keys.end()) continue;
        const Value value = lookup(d->key);
        const std::string line = std::string(d->key) + " = {0} source {1}";
        const char* source = ToString(value.source);
        // The log form follows shownAs and the storage below follows type. They differ for
        // free_gift_hours, which is logged as text but stored as a float.
        if (d->shownAs == T::Text)
            LogInfo(Format(line, value.stringValue, source));
        else if (d->shownAs == T::Float)
            LogInfo(Format(line, value.doubleValue, source));
        else
            LogInfo(Format(line, value.longValue, source));
        switch (d->type) {
            case T::Int32:
                SetInt(d->id, Low32(value.longValue));
                break;
            case T::Float:
                SetFloat(d->id, static_cast<float>(value.doubleValue));
                break;
            case T::Text:
                SetText(d->id, value.stringValue);
                break;
        }
    }
}

void RemoteConfig::UpdateValues(const std::vector<std::string>& keys) {
    IRemoteConfigService* service = _service.load();
    if (!service) return;
    UpdateValues(keys, [service](std::string_view key) { return service->GetValue(key); });
}

// The object must be owned by a shared_ptr, or shared_from_this throws. The service is kept as a
// plain pointer and must outlive its use here. The callbacks hold a strong reference, so the
// object lives until the chain lets go of it.
void RemoteConfig::Start(IRemoteConfigService& service) {
    _service.store(&service);
    std::shared_ptr<RemoteConfig> self = shared_from_this();
    service.CheckDependencies([self](RemoteDependencyStatus status) {
        if (status != RemoteDependencyStatus::Available) {
            LogError(
                Format("Remote configuration is not available (dependency status {0}); playing on the "
                       "built-in values",
                       ToString(status)));
            self->SetReady();
            return;
        }
        IRemoteConfigService& s = *self->_service.load();
        // The defaults are handed over first and the fetch starts only from their completion
        // callback, so the service knows a value for each key before remote ones arrive.
        s.SetDefaults(self->InAppDefaults(), [self] {
            self->_service.load()->Fetch([self] {
                IRemoteConfigService& fetched = *self->_service.load();
                const RemoteFetchStatus fetchStatus = fetched.LastFetchStatus();
                if (fetchStatus == RemoteFetchStatus::NoValues) {
                    // Nothing was ever published (the service has said so): the built-in values are
                    // the values, and that is no error.
                    self->SetReady();
                    return;
                }
                if (fetchStatus != RemoteFetchStatus::Success) {
                    LogError(
                        Format("Remote configuration fetch failed (last fetch status {0}); playing on "
                               "the built-in values",
                               ToString(fetchStatus)));
                    self->SetReady();
                    return;
                }
                // The flag passed by Activate is ignored: the values are read again in either
                // case.
                fetched.Activate([self](bool) { self->OnActivated(); });
            });
        });
    });
}

void RemoteConfig::OnActivated() {
    IRemoteConfigService& service = *_service.load();
    LogInfo("Remote configuration fetched and activated");
    // The values are stored before SetReady, so code that waits for readiness finds the fetched
    // values rather than the built-in ones.
    UpdateValues(service.Keys());
    SetReady();
    std::weak_ptr<RemoteConfig> weak = weak_from_this();
    // The service keeps this callback for as long as it is registered. A strong reference would
    // keep the object alive with it, so the listener holds a weak one and does nothing once the
    // object is gone.
    _updateListener.store(service.AddUpdateListener([weak](const std::vector<std::string>& keys) {
        if (auto self = weak.lock()) self->OnConfigUpdateListener(keys);
    }));
}

void RemoteConfig::OnConfigUpdateListener(const std::vector<std::string>& updatedKeys) {
    IRemoteConfigService* service = _service.load();
    if (!service) return;
    std::weak_ptr<RemoteConfig> weak = weak_from_this();
    // The listener is told only which keys changed, so the new values are activated before they
    // are read. The key list is captured by copy because the callback may run after the caller's
    // list is gone.
    service->Activate([weak, updatedKeys](bool) {
        if (auto self = weak.lock()) self->UpdateValues(updatedKeys);
    });
}

void RemoteConfig::Stop() {
    IRemoteConfigService* service = _service.load();
    // Swapping in 0, which means no listener, makes a second Stop harmless: the id is given back
    // for removal once at most.
    if (const int id = _updateListener.exchange(0); service && id) service->RemoveUpdateListener(id);
}

}  // namespace gf
