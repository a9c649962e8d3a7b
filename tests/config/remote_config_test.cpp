/*
 * Covers the game's remotely tunable values: the built-in defaults, the packaged free-gift tables
 * laid over them, and the values a service delivers at start-up or in later updates. One table of
 * keys drives both the registration of defaults and the reading of updates, each in its own order.
 * The free-gift texts are parsed when asked for, and a bad remote table gives way to the packaged
 * one with a logged error. The start-up tests run against a fake service that records its calls,
 * so their order can be compared exactly. Captured log lines serve as evidence throughout, and
 * each capture begins just before the step it is meant to watch.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "config/remote_config.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "support/engine_fixture.h"
#include "support/fake_remote_config_service.h"

namespace gf {
namespace {

std::filesystem::path Fixtures() {
    return test::SourceDir() / "tests/config/fixtures";
}

using Values = std::map<std::string, RemoteConfig::Value, std::less<>>;

// The lookup keeps only a reference to the map, so it must not outlive it. A temporary map is fine
// when the lookup is used up within the same statement. A key that is absent yields a
// default-constructed Value.
RemoteConfig::ValueLookup From(const Values& values) {
    return [&values](std::string_view key) {
        // The map's transparent comparator lets a string_view be looked up without building a
        // std::string.
        auto it = values.find(key);
        return it == values.end() ? RemoteConfig::Value{} : it->second;
    };
}

TEST(RemoteConfigTest, DefaultsOfEveryKey) {
    RemoteConfig config;
    EXPECT_FALSE(config.IsReady());
    EXPECT_EQ(config.FlexibleUpdateDays(), 5);
    EXPECT_EQ(config.WindBoosterCostCoins(), 150);
    EXPECT_EQ(config.RevealBoosterCostCoins(), 100);
    EXPECT_EQ(config.LightningBoosterCostCoins(), 200);
    EXPECT_EQ(config.WindBoosterInitialQuantity(), 1);
    EXPECT_EQ(config.RevealBoosterInitialQuantity(), 1);
    EXPECT_EQ(config.LightningBoosterInitialQuantity(), 1);
    EXPECT_EQ(config.DifficultyModifier(), 1.0f);
    EXPECT_EQ(config.RewardedAdRewardCoins(), 25);
    EXPECT_EQ(config.LevelUpRewardCoins(), 250);
    EXPECT_EQ(config.FreeGiftItemBundlesString(), "{}");
    EXPECT_EQ(config.FreeGiftChancesString(), "{}");
    EXPECT_EQ(config.FreeGiftHours(), 24.0f);
    EXPECT_EQ(config.InitialNotificationsRequestLevelIndex(), 15);
    EXPECT_EQ(config.NotificationsRequestFrequency(), 15);

    // The defaults come as key and variant pairs in registration order, which differs from the
    // order in which updates are read. std::get throws on the wrong alternative, so the checks
    // below pin the stored type as well as the number.
    const auto defaults = config.InAppDefaults();
    const std::vector<std::string> order = {"flexible_update_days",
                                            "wind_booster_cost_coins",
                                            "reveal_booster_cost_coins",
                                            "lightning_booster_cost_coins",
                                            "wind_booster_initial_quantity",
                                            "reveal_booster_initial_quantity",
                                            "lightning_booster_initial_quantity",
                                            "difficulty_modifier",
                                            "rewarded_ad_reward_coins",
                                            "level_up_reward_coins",
                                            "free_gift_item_bundles",
                                            "free_gift_chances",
                                            "free_gift_hours",
                                            "initial_notifications_request_level_index",
                                            "notifications_request_frequency"};
    // Must stop the test on a mismatch, because the loop and the fixed indices below rely on all
    // 15 entries being there.
    ASSERT_EQ(defaults.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(defaults[i].first, order[i]);
    EXPECT_EQ(std::get<std::int32_t>(defaults[1].second), 150);
    EXPECT_EQ(std::get<float>(defaults[7].second), 1.0f);
    EXPECT_EQ(std::get<std::string>(defaults[10].second), "{}");
    EXPECT_EQ(std::get<float>(defaults[12].second), 24.0f);
}

TEST(RemoteConfigTest, InstanceIsTheLiveHolderElseDefaults) {
    // Without a live RemoteConfig, Instance() hands out a shared fallback object. Its value is set
    // here so that the last checks do not depend on what ran earlier in the process.
    RemoteConfig::Instance().SetLevelUpRewardCoins(250);  // the stand-in keeps its defaults
    {
        RemoteConfig config;
        config.SetLevelUpRewardCoins(500);
        // Compares addresses, so a copy with equal values would not pass.
        EXPECT_EQ(&RemoteConfig::Instance(), &config);
        EXPECT_EQ(RemoteConfig::Instance().LevelUpRewardCoins(), 500);
    }
    // The holder was destroyed at the end of the block, so Instance() must have let go of it: 250
    // comes from the fallback object, where 500 would mean the dead one was still in use.
    EXPECT_EQ(RemoteConfig::Instance().LevelUpRewardCoins(), 250);
    EXPECT_FALSE(RemoteConfig::Instance().IsReady());
}

TEST(RemoteConfigTest, PackagedFreeGiftTablesBecomeTheValues) {
    RemoteConfig config;
    config.LoadPackagedTables(Resources(Fixtures()));
    EXPECT_NE(config.FreeGiftItemBundlesString().find("50 Coins"), std::string::npos);
    EXPECT_NE(config.FreeGiftChancesString().find("2 Reveals"), std::string::npos);

    RemoteConfig missing;
    LogCapture log;
    // A missing directory is not fatal: the built-in text stays, and both table paths turn up in
    // the log.
    missing.LoadPackagedTables(Resources(Fixtures() / "nowhere"));
    EXPECT_EQ(missing.FreeGiftItemBundlesString(), "{}");
    EXPECT_TRUE(log.Contains("FreeGifts/item_bundles"));
    EXPECT_TRUE(log.Contains("FreeGifts/item_chances"));
}

TEST(RemoteConfigTest, UpdateValuesReadsListedKnownKeysInOrder) {
    RemoteConfig config;
    // Each value carries a whole number, a floating-point number, its text and its source; the
    // type of the key decides which of them is used.
    const Values values = {
        {"level_up_reward_coins", {(std::int64_t{1} << 32) + 1, 0, "4294967297", RemoteValueSource::Remote}},
        {"difficulty_modifier", {0, 0.5, "0.5", RemoteValueSource::Remote}},
        {"free_gift_hours", {0, 1.5, "1.5", RemoteValueSource::Remote}},
        {"free_gift_chances", {0, 0, R"({"A":1})", RemoteValueSource::Remote}},
        {"wind_booster_cost_coins", {-7, 0, "-7", RemoteValueSource::InAppDefault}},
        {"unknown_key", {3, 3, "3", RemoteValueSource::Remote}},
    };
    LogCapture log;
    // The keys are listed out of order on purpose. The log below shows them read in the key
    // table's update order, with the unknown key skipped and not logged.
    config.UpdateValues({"free_gift_hours", "unknown_key", "level_up_reward_coins", "difficulty_modifier",
                         "free_gift_chances", "wind_booster_cost_coins"},
                        From(values));
    // The value is 2^32 + 1, and only its low 32 bits are kept, which leaves 1. The log line still
    // shows the full 4294967297.
    EXPECT_EQ(config.LevelUpRewardCoins(), 1);
    EXPECT_EQ(config.DifficultyModifier(), 0.5f);
    EXPECT_EQ(config.FreeGiftHours(), 1.5f);
    EXPECT_EQ(config.FreeGiftChancesString(), R"({"A":1})");
    // Negative numbers are taken as they come, and so are values whose source is the registered
    // default.
    EXPECT_EQ(config.WindBoosterCostCoins(), -7);
    // Not in the list of keys, so it keeps its default.
    EXPECT_EQ(config.RevealBoosterCostCoins(), 100);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "wind_booster_cost_coins = -7 source Default",
                               "level_up_reward_coins = 4294967297 source Remote",
                               "difficulty_modifier = 0.5 source Remote",
                               "free_gift_chances = {\"A\":1} source Remote",
                               "free_gift_hours = 1.5 source Remote",
                           }));

    log.Clear();
    // An empty list means that nothing is read; it does not mean every key.
    config.UpdateValues({}, From(values));
    EXPECT_TRUE(log.Lines().empty());
    // Keys match by exact case, so the second spelling is unknown and just one line is logged.
    config.UpdateValues({"free_gift_hours", "Free_Gift_Hours"},
                        From({{"free_gift_hours", {0, 48, "48", RemoteValueSource::Remote}}}));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(config.FreeGiftHours(), 48.0f);
    EXPECT_EQ(config.LevelUpRewardCoins(), 1);
}

TEST(FreeGiftTablesTest, TablesKeepTheirTextOrder) {
    RemoteConfig config;
    config.LoadPackagedTables(Resources(Fixtures()));
    const auto bundles = config.FreeGiftBundles();
    ASSERT_EQ(bundles.bundles.size(), 3u);
    EXPECT_EQ(bundles.bundles[0].id, "50 Coins");
    ASSERT_EQ(bundles.bundles[0].items.size(), 2u);
    EXPECT_EQ(bundles.bundles[0].items[0].id, "coins");
    EXPECT_EQ(bundles.bundles[0].items[0].quantity, 50);
    EXPECT_EQ(bundles.bundles[0].items[1].id, "hint");
    ASSERT_NE(bundles.Find("Wind"), nullptr);
    EXPECT_EQ(bundles.Find("Wind")->items[0].quantity, 1);
    EXPECT_EQ(bundles.Find("Nothing"), nullptr);

    const auto chances = config.FreeGiftChances();
    ASSERT_EQ(chances.entries.size(), 3u);
    // Sorted keys would put "2 Reveals" before "50 Coins"; the order here is that of the JSON
    // text.
    EXPECT_EQ(chances.entries[0].bundleId, "50 Coins");
    EXPECT_EQ(chances.entries[1].bundleId, "2 Reveals");
    EXPECT_EQ(chances.entries[1].weight, 3.0f);
    EXPECT_EQ(chances.entries[2].weight, 0.5f);
    // Parse itself accepts an empty object. Emptiness is refused later, when FreeGiftChances
    // chooses between the remote and the packaged table.
    EXPECT_TRUE(FreeGiftChanceTable::Parse("{}")->entries.empty());
}

TEST(FreeGiftTablesTest, ABrokenRemoteTableIsLoggedAndThePackagedOneStandsIn) {
    struct Case {
        bool bundles;
        const char* text;
        const char* fragment;
    };
    // The rows go from text that does not parse, through a wrong top-level type, to single bad
    // entries: a bundle that is no object or pays nothing, a quantity given as text or as a
    // fraction, and a weight that is negative or given as text.
    const Case cases[] = {
        {true, "{\"A\":", "not valid JSON"},
        {true, "[]", "not a JSON object"},
        {true, R"({"A":5})", "bundle \"A\""},
        {true, R"({"A":{}})", "bundle \"A\""},
        {true, R"({"A":{"coins":"50"}})", "quantity of \"coins\""},
        {true, R"({"A":{"coins":1.5}})", "quantity of \"coins\""},
        {false, "nope", "not valid JSON"},
        {false, R"({"A":-1})", "weight of bundle \"A\""},
        {false, R"({"A":"1"})", "weight of bundle \"A\""},
        // An empty table would leave nothing to collect.
        {true, "{}", "the table is empty"},
        {false, " { } ", "the table is empty"},
    };
    for (const auto& c : cases) {
        RemoteConfig config;
        // Loaded first, since the setters below replace the current text while the packaged tables
        // stay available to fall back on.
        config.LoadPackagedTables(Resources(Fixtures()));
        LogCapture log;
        std::size_t count;
        if (c.bundles) {
            config.SetFreeGiftItemBundlesString(c.text);
            count = config.FreeGiftBundles().bundles.size();
        } else {
            config.SetFreeGiftChancesString(c.text);
            count = config.FreeGiftChances().entries.size();
        }
        // Three is the size of each packaged table, and none of the texts above holds three
        // entries, so the count shows which table was used.
        EXPECT_EQ(count, 3u) << c.text;
        // Exactly one error per read, naming both the key and the reason, so a bad table can be
        // traced from the log alone.
        ASSERT_EQ(log.Errors().size(), 1u) << c.text;
        EXPECT_NE(log.Errors()[0].find(c.bundles ? "free_gift_item_bundles" : "free_gift_chances"),
                  std::string::npos);
        EXPECT_NE(log.Errors()[0].find(c.fragment), std::string::npos) << log.Errors()[0];
    }
}

// The draw and the payment must agree: the two remote tables are used together or not at all, so a
// broken remote bundle table with a good remote chance table cannot leave a gift nobody can pay.
TEST(FreeGiftTablesTest, TheTablesAreTakenAsAPairCheckedAgainstEachOther) {
    struct Case {
        const char* bundles;
        const char* chances;
        bool remoteUsed;
        const char* fragment;
    };
    // Only the first row is sound. The others each spoil one side: bundles that do not parse, an
    // empty chance table, a chance for a bundle that does not exist, and a bundle "Odd" whose item
    // cannot be paid. In each of them the good half is dropped along with the bad one.
    const Case cases[] = {
        {R"({"Big":{"coins":500}})", R"({"Big":1})", true, nullptr},
        {"broken", R"({"Big":1})", false, "free_gift_item_bundles"},
        {R"({"Big":{"coins":500}})", "{}", false, "free_gift_chances"},
        {R"({"Big":{"coins":500}})", R"({"Big":1,"Gone":2})", false, "\"Gone\", which the bundles cannot pay"},
        {R"({"Big":{"coins":500},"Odd":{"gems":5}})", R"({"Big":1,"Odd":1})", false, "\"Odd\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bundles) + " / " + c.chances);
        RemoteConfig config;
        config.LoadPackagedTables(Resources(Fixtures()));
        config.SetFreeGiftItemBundlesString(c.bundles);
        config.SetFreeGiftChancesString(c.chances);
        LogCapture log;
        const auto pair = config.FreeGiftTablePair();
        // Has to hold before entries[0] is read below.
        ASSERT_FALSE(pair.chances.entries.empty());
        // The rule the pair exists for: whichever bundle is drawn can be found and paid.
        for (const auto& entry : pair.chances.entries) EXPECT_NE(pair.bundles.Find(entry.bundleId), nullptr);
        EXPECT_EQ(pair.chances.entries[0].bundleId, c.remoteUsed ? "Big" : "50 Coins");
        // The remote pair has the single bundle "Big", the packaged table has three, so a mix of
        // the two sources would show up here or in the line above.
        EXPECT_EQ(pair.bundles.bundles.size(), c.remoteUsed ? 1u : 3u);
        if (c.fragment) {
            ASSERT_EQ(log.Errors().size(), 1u);
            EXPECT_NE(log.Errors()[0].find(c.fragment), std::string::npos) << log.Errors()[0];
            EXPECT_NE(log.Errors()[0].find("using the packaged tables"), std::string::npos);
        } else {
            EXPECT_TRUE(log.Errors().empty());
        }
    }
}

// Packaged tables that disagree (a designer's slip) draw only what they can pay.
TEST(FreeGiftTablesTest, PackagedChancesWithoutABundleAreNotDrawn) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "FreeGifts");
    // Each temporary stream is flushed and closed at the end of its statement, so both files are
    // complete before they are loaded.
    std::ofstream(dir.Path() / "FreeGifts/item_bundles.json") << R"({"Wind":{"wind":1}})";
    std::ofstream(dir.Path() / "FreeGifts/item_chances.json") << R"({"Lost":5,"Wind":1})";
    RemoteConfig config;
    config.LoadPackagedTables(Resources(dir.Path()));
    // Begins after the load, so the error counted below comes from building the pair and not from
    // reading the files.
    LogCapture log;
    const auto pair = config.FreeGiftTablePair();
    // "Lost" has the larger weight, 5 against 1, but no bundle, so it is removed and "Wind" is the
    // only possible draw.
    ASSERT_EQ(pair.chances.entries.size(), 1u);
    EXPECT_EQ(pair.chances.entries[0].bundleId, "Wind");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Packaged free-gift chances name \"Lost\""), std::string::npos)
        << log.Errors()[0];
}

// --- Start-up against the service ---

std::shared_ptr<RemoteConfig> Started(test::FakeRemoteConfigService& service) {
    auto config = std::make_shared<RemoteConfig>();
    // Must come before Start, which registers the current values as the service's defaults;
    // otherwise the free-gift defaults would be registered as "{}".
    config->LoadPackagedTables(Resources(Fixtures()));
    // The tests read the outcome as soon as this returns, so the fake service finishes its steps
    // within the call.
    config->Start(service);
    return config;
}

TEST(RemoteConfigStartTest, ASuccessfulFetchRegistersDefaultsReadsEveryKeyAndListensForUpdates) {
    // Declared before the config, so it is destroyed after it and is still alive if the config
    // lets go of it late.
    test::FakeRemoteConfigService service;
    // 2^32 + 101 is cut to its low 32 bits, which gives a cost of 101, while the log keeps the
    // full 4294967397.
    service.values["reveal_booster_cost_coins"] = test::RemoteNumber((std::int64_t{1} << 32) + 101);
    service.values["level_up_reward_coins"] = test::RemoteNumber(400);
    service.values["free_gift_hours"] = {0, 2.5, "2.5", RemoteValueSource::Remote};
    LogCapture log;
    auto config = Started(service);

    // The order matters: defaults are registered before the fetch, fetched values count only once
    // activated, and updates are listened for last.
    EXPECT_EQ(service.calls, (std::vector<std::string>{"CheckDependencies", "SetDefaults", "Fetch",
                                                       "Activate", "AddUpdateListener"}));
    ASSERT_EQ(service.registeredDefaults.size(), 15u);
    // The packaged tables are already in place when the defaults are registered.
    EXPECT_NE(std::get<std::string>(service.registeredDefaults[10].second).find("50 Coins"),
              std::string::npos);
    EXPECT_TRUE(config->IsReady());
    EXPECT_EQ(config->RevealBoosterCostCoins(), 101);
    EXPECT_EQ(config->LevelUpRewardCoins(), 400);
    EXPECT_EQ(config->FreeGiftHours(), 2.5f);
    // The service was given no value for this key, so the default stays.
    EXPECT_EQ(config->WindBoosterCostCoins(), 150);
    EXPECT_TRUE(log.Contains("fetched and activated"));
    EXPECT_TRUE(log.Contains("reveal_booster_cost_coins = 4294967397 source Remote"));

    // A real-time update reads again only the listed keys it knows, after activating.
    service.values["free_gift_hours"] = {0, 6, "6", RemoteValueSource::Remote};
    // Changed at the service but not named in the update, so the config must keep 400 until it is
    // told about this key.
    service.values["level_up_reward_coins"] = test::RemoteNumber(1);
    service.calls.clear();
    log.Clear();
    service.RaiseUpdate({"free_gift_hours", "not_a_key_of_ours"});
    // An update needs no new fetch; activating is enough before the listed keys are read.
    EXPECT_EQ(service.calls, (std::vector<std::string>{"Activate"}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"free_gift_hours = 6 source Remote"}));
    EXPECT_EQ(config->FreeGiftHours(), 6.0f);
    EXPECT_EQ(config->LevelUpRewardCoins(), 400);

    config->Stop();
    // Stop takes the listener off, so later updates no longer reach this config.
    EXPECT_EQ(service.ListenerCount(), 0u);
}

TEST(RemoteConfigStartTest, FailuresAreLoggedAndLeaveTheBuiltInValuesReady) {
    struct Case {
        RemoteDependencyStatus dependency;
        RemoteFetchStatus fetch;
        std::vector<std::string> calls;
        const char* logged;
    };
    // The expected calls show where start-up ends: an unavailable dependency stops it before the
    // defaults are registered, a failed fetch before anything is activated.
    const Case cases[] = {
        {RemoteDependencyStatus::Unavailable,
         RemoteFetchStatus::Success,
         {"CheckDependencies"},
         "UnavailableOther"},
        {RemoteDependencyStatus::Available,
         RemoteFetchStatus::Failure,
         {"CheckDependencies", "SetDefaults", "Fetch"},
         "last fetch status Failure"},
    };
    for (const auto& c : cases) {
        test::FakeRemoteConfigService service;
        // Both statuses are set before Started, which runs the whole start-up.
        service.dependencyStatus = c.dependency;
        service.fetchStatus = c.fetch;
        // Values a service may still hold from an earlier run are not taken.
        service.values["wind_booster_cost_coins"] = test::RemoteNumber(1);
        LogCapture log;
        auto config = Started(service);
        EXPECT_EQ(service.calls, c.calls);
        // Ready means that start-up has finished, not that it succeeded; code waiting for it goes
        // on with the built-in values.
        EXPECT_TRUE(config->IsReady());
        // Still the default of 150, not the 1 the service holds.
        EXPECT_EQ(config->WindBoosterCostCoins(), 150);
        EXPECT_EQ(config->RewardedAdRewardCoins(), 25);
        EXPECT_NE(config->FreeGiftChancesString().find("2 Reveals"), std::string::npos);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(c.logged), std::string::npos) << log.Errors()[0];
        // After a failure no listener is added, so this config gets no real-time updates either.
        EXPECT_EQ(service.ListenerCount(), 0u);
    }
}

TEST(RemoteConfigStartTest, KeyTableOrdersMatchTheRegistrationAndUpdateLists) {
    const auto table = RemoteConfig::KeyTable();
    ASSERT_EQ(table.size(), 15u);
    std::vector<std::string> byUpdate(15);
    // Puts each key into the slot its updateOrder names. Two rows with the same order would leave
    // some slot empty and fail the comparison, so this also proves that the orders are exactly 0
    // to 14. A new key needs its own number here and a larger size above.
    for (const auto& d : table) byUpdate[static_cast<std::size_t>(d.updateOrder)] = std::string(d.key);
    EXPECT_EQ(
        byUpdate,
        (std::vector<std::string>{
            "flexible_update_days", "wind_booster_initial_quantity", "reveal_booster_initial_quantity",
            "lightning_booster_initial_quantity", "wind_booster_cost_coins", "reveal_booster_cost_coins",
            "lightning_booster_cost_coins", "rewarded_ad_reward_coins", "level_up_reward_coins",
            "difficulty_modifier", "free_gift_item_bundles", "free_gift_chances", "free_gift_hours",
            "initial_notifications_request_level_index", "notifications_request_frequency"}));
}

}  // namespace
}  // namespace gf
