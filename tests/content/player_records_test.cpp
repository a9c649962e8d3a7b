/*
 * Checks the stored form of the player's records: progress, inventory, settings, free gift and
 * level-up reward. A record is built on a KeyValueStore, reads its JSON text in Load and writes it
 * in Save; Load writes too when the key is absent or its text has to be repaired. The tests put a
 * text in an in-memory store, run a record over it and compare the result exactly, so member order
 * and date format are fixed here as well. A refused text is kept under the key with ".corrupt"
 * added, and one error is logged.
 */
#include <gtest/gtest.h>

#include "content/free_gift_player_profile.h"
#include "content/inventory_player_profile.h"
#include "content/level_up_reward_player_profile.h"
#include "content/player_profile.h"
#include "content/settings_player_profile.h"
#include "engine/log/log.h"
#include "engine/store/key_value_store.h"

namespace gf {
namespace {

// The keys are spelled out here instead of being taken from the records, so a changed key fails
// these tests. Saved data is found by its key alone, and under a new key a player would start
// again from the defaults.
constexpr const char* kProgress = "Pelmora.Glyphfield.PlayerProfileModel";
constexpr const char* kInventory = "Pelmora.Glyphfield.InventoryPlayerProfileModel";
constexpr const char* kSettings = "Pelmora.Glyphfield.SettingsPlayerProfileModel";
constexpr const char* kFreeGift = "Pelmora.Glyphfield.FreeGiftPlayerProfileModel";
constexpr const char* kReward = "Pelmora.Glyphfield.LevelUpRewardPlayerProfileModel";

// 2026-12-23T10:15:30.25Z
UtcTime FixedNow() {
    using namespace std::chrono;
    return sys_days{year{2026} / 12 / 23} + hours{10} + minutes{15} + seconds{30} + milliseconds{250};
}

// Loads the record stored under `key` (the free gift with the test clock), and saves it when asked.
void LoadRecord(KeyValueStore& store, const std::string& key, bool save = false) {
    // The records are different types, so a generic lambda runs them. The record is a local that
    // is gone when the lambda returns, so whatever a test sees afterwards has come through the
    // store.
    auto run = [&](auto record) {
        record.Load();
        if (save) record.Save();
    };
    // A key that matches none of these loads nothing and leaves the store as it was.
    if (key == kProgress) run(PlayerProfile(store));
    if (key == kInventory) run(InventoryPlayerProfile(store));
    if (key == kSettings) run(SettingsPlayerProfile(store));
    if (key == kFreeGift) run(FreeGiftPlayerProfile(store, FixedNow));
    if (key == kReward) run(LevelUpRewardPlayerProfile(store));
}

TEST(PlayerRecordsTest, FirstLoadStoresTheDefaultsAtOnce) {
    // A new free gift expires at the clock's present time, so its wait is over as soon as time
    // moves on, and its null id means there is nothing to collect yet.
    const std::pair<const char*, const char*> cases[] = {
        {kProgress, R"({"levelIndex":0})"},
        {kInventory, R"({"coins":0,"hint":0,"wind":0,"lightning":0})"},
        {kSettings, R"({"soundEffects":true,"music":true,"notificationsRequests":true})"},
        {kFreeGift, R"({"_expiry":"2026-12-23T10:15:30.25Z","_id":null})"},
    };
    for (const auto& [key, text] : cases) {
        auto store = KeyValueStore::InMemory();
        LoadRecord(*store, key);
        EXPECT_EQ(store->GetString(key), std::optional<std::string>(text)) << key;
    }
}

TEST(PlayerRecordsTest, StoredTextsReadBackAndSaveExactly) {
    // Inventory counts are kept over the whole int range, -1 and 2147483647 included, while a
    // negative levelIndex is refused. The index 8589934 is the largest one accepted; 8589935 is
    // among the corrupt cases below.
    const std::pair<const char*, const char*> cases[] = {
        {kProgress, R"({"levelIndex":12})"},
        {kInventory, R"({"coins":1250,"hint":3,"wind":-1,"lightning":2147483647})"},
        {kSettings, R"({"soundEffects":false,"music":true,"notificationsRequests":false})"},
        {kFreeGift, R"({"_expiry":"2027-01-02T03:04:05.1234567Z","_id":"50 Coins"})"},
        {kFreeGift, R"({"_expiry":"1999-12-31T23:59:59Z","_id":null})"},
        // Dates the clock cannot hold (nanoseconds from 1970 in 64 bits) stay as written.
        {kFreeGift, R"({"_expiry":"0001-01-01T00:00:00Z","_id":"Coins"})"},
        {kFreeGift, R"({"_expiry":"2300-01-01T00:00:00Z","_id":"Coins"})"},
        {kFreeGift, R"({"_expiry":"9999-12-31T23:59:59.9999999Z","_id":null})"},
        {kProgress, R"({"levelIndex":8589934})"},
        {kReward, R"({"paidLevelIndex":8589934})"},
    };
    for (const auto& [key, text] : cases) {
        auto store = KeyValueStore::InMemory();
        store->SetString(key, text);
        // Saving after the load is what proves the point: Load alone leaves a good text untouched,
        // while Save must rebuild it from the fields.
        LoadRecord(*store, key, true);
        EXPECT_EQ(store->GetString(key), std::optional<std::string>(text)) << key;
    }
}

TEST(PlayerRecordsTest, LoadedFieldsMatchTheStoredMembers) {
    auto store = KeyValueStore::InMemory();
    store->SetString(kInventory, R"({"coins":40,"hint":2,"lightning":7})");  // no "wind"
    InventoryPlayerProfile inventory(*store);
    inventory.wind = 9;  // what the record held before loading stays
    inventory.Load();
    EXPECT_EQ(inventory.coins, 40);
    EXPECT_EQ(inventory.hint, 2);
    EXPECT_EQ(inventory.wind, 9);
    EXPECT_EQ(inventory.lightning, 7);

    store->SetString(kFreeGift, R"({"_expiry":"2027-01-02T03:04:05.5Z","_id":"Reveal x2"})");
    FreeGiftPlayerProfile gift(*store, FixedNow);
    gift.Load();
    EXPECT_EQ(gift._id, std::optional<std::string>("Reveal x2"));
    using namespace std::chrono;
    EXPECT_EQ(gift._expiry,
              sys_days{year{2027} / 1 / 2} + hours{3} + minutes{4} + seconds{5} + milliseconds{500});
}

TEST(PlayerRecordsTest, WholeNumbersWrittenAsDecimalsReadAsIntegers) {
    // All three spell 27: 2.7 times 10, and 270 divided by 10. The value decides, not the
    // spelling, so 12.5 is still refused as levelIndex.
    for (const char* text :
         {R"({"levelIndex":27.0})", R"({"levelIndex":2.7e1})", R"({"levelIndex":270e-1})"}) {
        auto store = KeyValueStore::InMemory();
        store->SetString(kProgress, text);
        LogCapture log;
        PlayerProfile profile(*store);
        profile.Load();
        EXPECT_EQ(profile.levelIndex, 27) << text;
        EXPECT_TRUE(log.Errors().empty()) << text;
        EXPECT_FALSE(store->HasKey(std::string(kProgress) + ".corrupt")) << text;
    }
}

TEST(PlayerRecordsTest, TimesAtTheEdgesOfTheClockStillRead) {
    // Signed 64-bit nanoseconds reach about 292 years either side of 1970, from late 1677 to early
    // 2262. The first two dates are the first New Year's Days just inside each end, and the third
    // is the zero point.
    for (const char* text : {"1678-01-01T00:00:00Z", "2262-01-01T00:00:00Z", "1970-01-01T00:00:00Z"}) {
        auto time = ParseIsoUtc(text);
        ASSERT_TRUE(time) << text;
        EXPECT_EQ(FormatIsoUtc(*time), text);
    }
}

// A record is read at every use: an oversized one is set aside once, so play is not slowed for ever.
TEST(PlayerRecordsTest, AnOversizedRecordIsSetAsideAndContinuesFromItsMembers) {
    auto store = KeyValueStore::InMemory();
    // The padding is 70 * 1024 = 71680 letters. The text is valid JSON with a readable member, so
    // its size is the only reason to set it aside.
    const std::string huge = R"({"music":false,"padding":")" + std::string(70 * 1024, 'x') + R"("})";
    store->SetString(kSettings, huge);
    LogCapture log;
    SettingsPlayerProfile settings(*store);
    settings.Load();
    // False differs from the default of true, so it shows that the members were read before the
    // text was replaced. The padding is not written back, which keeps the next load small.
    EXPECT_FALSE(settings.music);
    EXPECT_EQ(store->GetString(std::string(kSettings) + ".corrupt"), huge);
    EXPECT_EQ(
        store->GetString(kSettings),
        std::optional<std::string>(R"({"soundEffects":true,"music":false,"notificationsRequests":true})"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("bytes long"), std::string::npos) << log.Errors()[0];
}

TEST(PlayerRecordsTest, UnknownMembersAreDroppedAtTheNextSave) {
    auto store = KeyValueStore::InMemory();
    // Members the record does not know are no fault and log nothing, but Save writes only the
    // record's own fields, so they are lost then. The saved order is the record's: soundEffects
    // comes first although music did in the stored text.
    store->SetString(kSettings, R"({"music":false,"volume":0.5,"soundEffects":true,"extra":{"a":1}})");
    LogCapture log;
    SettingsPlayerProfile settings(*store);
    settings.Load();
    EXPECT_FALSE(settings.music);
    EXPECT_TRUE(log.Errors().empty());
    settings.Save();
    EXPECT_EQ(
        store->GetString(kSettings),
        std::optional<std::string>(R"({"soundEffects":true,"music":false,"notificationsRequests":true})"));
}

TEST(PlayerRecordsTest, ItemIdsAreExactAndCaseSensitive) {
    auto store = KeyValueStore::InMemory();
    InventoryPlayerProfile inventory(*store);
    inventory.Load();
    const char* ids[] = {"coins", "hint", "wind", "lightning"};
    // The counts 10 to 13 all differ, so two ids leading to the same field would show.
    for (int i = 0; i < 4; ++i) inventory.SetCount(ids[i], 10 + i);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(inventory.GetCount(ids[i]), 10 + i) << ids[i];
    for (const char* other : {"Coins", "reveal", "", "booster_hint", "coins "}) {
        EXPECT_EQ(inventory.GetCount(other), 0) << other;
        // An unknown id reads as 0 and setting it does nothing. If ids were matched loosely, by
        // ignoring case or the trailing space of "coins ", the 99 would turn up in one of the four
        // fields checked below.
        inventory.SetCount(other, 99);
    }
    EXPECT_EQ(inventory.coins, 10);
    EXPECT_EQ(inventory.hint, 11);
    EXPECT_EQ(inventory.wind, 12);
    EXPECT_EQ(inventory.lightning, 13);
    // SetCount does not save.
    EXPECT_EQ(store->GetString(kInventory),
              std::optional<std::string>(R"({"coins":0,"hint":0,"wind":0,"lightning":0})"));
}

TEST(PlayerRecordsTest, NothingIsCachedBetweenRecords) {
    auto store = KeyValueStore::InMemory();
    PlayerProfile first(*store);
    first.Load();
    first.levelIndex = 4;
    first.Save();
    // The second record shares nothing with the first but the store, so the 4 can only have come
    // through Save and Load.
    PlayerProfile second(*store);
    second.Load();
    EXPECT_EQ(second.levelIndex, 4);
}

// A stored text that the records never write is kept under "<key>.corrupt", logged by key, and the
// record goes on (and is stored again) with what can be read.
TEST(PlayerRecordsTest, CorruptRecordIsBackedUpLoggedAndRepaired) {
    struct Case {
        const char* key;
        const char* stored;
        const char* repaired;
        const char* fragment;
    };
    // Repair goes member by member: coins 500 and wind 2 are kept around a bad hint, which falls
    // back to its default. An unreadable expiry falls back to the clock's time, and paidLevelIndex
    // to -1, its lowest accepted value. 4294967296 is 2 to the power 32 and would turn into 0 if
    // cut to 32 bits, the same as the repaired value; only the backup and the log show that it was
    // refused.
    const Case cases[] = {
        {kProgress, "not json at all", R"({"levelIndex":0})", "is not a JSON object"},
        {kProgress, "[12]", R"({"levelIndex":0})", "is not a JSON object"},
        {kProgress, "", R"({"levelIndex":0})", "is not a JSON object"},
        {kProgress, R"({"levelIndex":"12"})", R"({"levelIndex":0})", "levelIndex"},
        {kProgress, R"({"levelIndex":12.5})", R"({"levelIndex":0})", "levelIndex"},
        {kProgress, R"({"levelIndex":4294967296})", R"({"levelIndex":0})", "levelIndex"},
        {kProgress, R"({"levelIndex":-1})", R"({"levelIndex":0})", "levelIndex"},
        {kProgress, R"({"levelIndex":1e300})", R"({"levelIndex":0})", "levelIndex"},
        {kInventory, R"({"coins":500,"hint":"many","wind":2})",
         R"({"coins":500,"hint":0,"wind":2,"lightning":0})", "hint"},
        {kSettings, R"({"soundEffects":0,"music":false})",
         R"({"soundEffects":true,"music":false,"notificationsRequests":true})", "soundEffects"},
        {kFreeGift, R"({"_expiry":"tomorrow","_id":"Coins"})",
         R"({"_expiry":"2026-12-23T10:15:30.25Z","_id":"Coins"})", "_expiry"},
        {kFreeGift, R"({"_expiry":"2026-02-30T00:00:00Z","_id":"Coins"})",
         R"({"_expiry":"2026-12-23T10:15:30.25Z","_id":"Coins"})", "_expiry"},
        // Indices and marks no player can reach: counting on from them would overflow.
        {kProgress, R"({"levelIndex":2147483647})", R"({"levelIndex":0})", "levelIndex"},
        {kProgress, R"({"levelIndex":8589935})", R"({"levelIndex":0})", "levelIndex"},
        {kReward, R"({"paidLevelIndex":2147483647})", R"({"paidLevelIndex":-1})", "paidLevelIndex"},
        {kReward, R"({"paidLevelIndex":-2})", R"({"paidLevelIndex":-1})", "paidLevelIndex"},
        {kFreeGift, R"({"_expiry":"2027-01-01T00:00:00Z","_id":7})",
         R"({"_expiry":"2027-01-01T00:00:00Z","_id":null})", "_id"},
    };
    for (const auto& c : cases) {
        auto store = KeyValueStore::InMemory();
        store->SetString(c.key, c.stored);
        LogCapture log;
        // No Save is asked for, so the repaired text and the backup must both have been stored by
        // Load itself.
        LoadRecord(*store, c.key);
        const std::string backup = std::string(c.key) + ".corrupt";
        EXPECT_EQ(store->GetString(backup), std::optional<std::string>(c.stored)) << c.stored;
        EXPECT_EQ(store->GetString(c.key), std::optional<std::string>(c.repaired)) << c.stored;
        // However the text is broken, one load logs one error, and that line must name the key,
        // the backup key and the fault, so that a log alone is enough to find the kept text.
        ASSERT_EQ(log.Errors().size(), 1u) << c.stored;
        EXPECT_NE(log.Errors()[0].find(c.key), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(backup), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(c.fragment), std::string::npos) << log.Errors()[0];

        // Repaired once: the next load is quiet and the backup stays.
        log.Clear();
        LoadRecord(*store, c.key);
        EXPECT_TRUE(log.Errors().empty()) << c.stored;
        // The second load finds the repaired text under the key. It must not back that up in turn,
        // or the player's original text would be overwritten.
        EXPECT_EQ(store->GetString(backup), std::optional<std::string>(c.stored));
    }
}

}  // namespace
}  // namespace gf
