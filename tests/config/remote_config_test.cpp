#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "config/remote_config.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

std::filesystem::path Fixtures() {
    return test::SourceDir() / "tests/config/fixtures";
}

using Values = std::map<std::string, RemoteConfig::Value, std::less<>>;

RemoteConfig::ValueLookup From(const Values& values) {
    return [&values](std::string_view key) {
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
    ASSERT_EQ(defaults.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(defaults[i].first, order[i]);
    EXPECT_EQ(std::get<std::int32_t>(defaults[1].second), 150);
    EXPECT_EQ(std::get<float>(defaults[7].second), 1.0f);
    EXPECT_EQ(std::get<std::string>(defaults[10].second), "{}");
    EXPECT_EQ(std::get<float>(defaults[12].second), 24.0f);
}

TEST(RemoteConfigTest, InstanceIsTheLiveHolderElseDefaults) {
    RemoteConfig::Instance().SetLevelUpRewardCoins(250);  // the stand-in keeps its defaults
    {
        RemoteConfig config;
        config.SetLevelUpRewardCoins(500);
        EXPECT_EQ(&RemoteConfig::Instance(), &config);
        EXPECT_EQ(RemoteConfig::Instance().LevelUpRewardCoins(), 500);
    }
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
    missing.LoadPackagedTables(Resources(Fixtures() / "nowhere"));
    EXPECT_EQ(missing.FreeGiftItemBundlesString(), "{}");
    EXPECT_TRUE(log.Contains("FreeGifts/item_bundles"));
    EXPECT_TRUE(log.Contains("FreeGifts/item_chances"));
}

TEST(RemoteConfigTest, UpdateValuesReadsListedKnownKeysInOrder) {
    RemoteConfig config;
    const Values values = {
        {"level_up_reward_coins", {(std::int64_t{1} << 32) + 1, 0, "4294967297", "Remote"}},
        {"difficulty_modifier", {0, 0.5, "0.5", "Remote"}},
        {"free_gift_hours", {0, 1.5, "1.5", "Remote"}},
        {"free_gift_chances", {0, 0, R"({"A":1})", "Remote"}},
        {"wind_booster_cost_coins", {-7, 0, "-7", "Default"}},
        {"unknown_key", {3, 3, "3", "Remote"}},
    };
    LogCapture log;
    config.UpdateValues({"free_gift_hours", "unknown_key", "level_up_reward_coins", "difficulty_modifier",
                         "free_gift_chances", "wind_booster_cost_coins"},
                        From(values));
    EXPECT_EQ(config.LevelUpRewardCoins(), 1);
    EXPECT_EQ(config.DifficultyModifier(), 0.5f);
    EXPECT_EQ(config.FreeGiftHours(), 1.5f);
    EXPECT_EQ(config.FreeGiftChancesString(), R"({"A":1})");
    EXPECT_EQ(config.WindBoosterCostCoins(), -7);
    EXPECT_EQ(config.RevealBoosterCostCoins(), 100);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "wind_booster_cost_coins = -7 source Default",
                               "level_up_reward_coins = 4294967297 source Remote",
                               "difficulty_modifier = 0.5 source Remote",
                               "free_gift_chances = {\"A\":1} source Remote",
                               "free_gift_hours = 1.5 source Remote",
                           }));

    log.Clear();
    config.UpdateValues({}, From(values));
    EXPECT_TRUE(log.Lines().empty());
    config.UpdateValues({"free_gift_hours", "Free_Gift_Hours"},
                        From({{"free_gift_hours", {0, 48, "48", "Remote"}}}));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(config.FreeGiftHours(), 48.0f);
    EXPECT_EQ(config.LevelUpRewardCoins(), 1);
}

// A reader that sees the holder ready sees every value written before it.
TEST(RemoteConfigTest, ValuesWrittenOnAWorkerAreSettledOnceReady) {
    for (int round = 0; round < 20; ++round) {
        RemoteConfig config;
        std::thread worker([&config, round] {
            config.SetFreeGiftItemBundlesString(R"({"B":{"coins":)" + std::to_string(round) + "}}");
            config.SetWindBoosterCostCoins(1000 + round);
            config.SetDifficultyModifier(0.25f);
            config.SetReady();
        });
        while (!config.IsReady()) {
            // Reads while the worker writes see the old or the new value, never a torn one.
            const std::int32_t cost = config.WindBoosterCostCoins();
            EXPECT_TRUE(cost == 150 || cost == 1000 + round);
            const std::string text = config.FreeGiftItemBundlesString();
            EXPECT_TRUE(text == "{}" || text.find("coins") != std::string::npos) << text;
            std::this_thread::yield();
        }
        EXPECT_EQ(config.WindBoosterCostCoins(), 1000 + round);
        EXPECT_EQ(config.DifficultyModifier(), 0.25f);
        EXPECT_NE(config.FreeGiftItemBundlesString().find(std::to_string(round)), std::string::npos);
        worker.join();
    }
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
    EXPECT_EQ(chances.entries[0].bundleId, "50 Coins");
    EXPECT_EQ(chances.entries[1].bundleId, "2 Reveals");
    EXPECT_EQ(chances.entries[1].weight, 3.0f);
    EXPECT_EQ(chances.entries[2].weight, 0.5f);
    EXPECT_TRUE(FreeGiftChanceTable::Parse("{}")->entries.empty());
}

TEST(FreeGiftTablesTest, ABrokenRemoteTableIsLoggedAndThePackagedOneStandsIn) {
    struct Case {
        bool bundles;
        const char* text;
        const char* fragment;
    };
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
    };
    for (const auto& c : cases) {
        RemoteConfig config;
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
        EXPECT_EQ(count, 3u) << c.text;
        ASSERT_EQ(log.Errors().size(), 1u) << c.text;
        EXPECT_NE(log.Errors()[0].find(c.bundles ? "free_gift_item_bundles" : "free_gift_chances"),
                  std::string::npos);
        EXPECT_NE(log.Errors()[0].find(c.fragment), std::string::npos) << log.Errors()[0];
    }
}

}  // namespace
}  // namespace gf
