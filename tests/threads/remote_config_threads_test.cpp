#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "config/remote_config.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "local_services/local_remote_config_service.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

// Waits for a condition another thread makes true; the limit only keeps a broken build from hanging.
template <class F>
bool Eventually(F condition, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void Write(const std::filesystem::path& path, const std::string& text) {
    // Written beside and renamed, as an editor does, so the watcher never reads half a file.
    auto temp = path;
    temp += ".tmp";
    std::ofstream(temp, std::ios::binary) << text;
    std::filesystem::rename(temp, path);
}

struct Running {
    std::unique_ptr<LocalRemoteConfigService> service;
    std::shared_ptr<RemoteConfig> config;
};

Running Start(const std::filesystem::path& file, double latency = 0) {
    LocalRemoteConfigService::Settings settings;
    settings.file = file;
    settings.latencySeconds = latency;
    settings.watchIntervalSeconds = 0.01;
    Running r{std::make_unique<LocalRemoteConfigService>(settings), std::make_shared<RemoteConfig>()};
    r.config->LoadPackagedTables(Resources(test::SourceDir() / "tests/config/fixtures"));
    r.config->Start(*r.service);
    return r;
}

// Every completion callback runs on the service's worker, never on the thread that asked.
TEST(LocalRemoteConfigTest, CallbacksRunOnTheWorkerThread) {
    test::TempDir dir;
    Write(dir.Path() / "remote_config.json", "{}");
    LocalRemoteConfigService service({dir.Path() / "remote_config.json"});
    std::atomic<int> onCaller{0}, done{0};
    const auto caller = std::this_thread::get_id();
    auto note = [&] {
        if (std::this_thread::get_id() == caller) ++onCaller;
        ++done;
    };
    service.CheckDependencies([&](RemoteDependencyStatus) { note(); });
    service.SetDefaults({}, note);
    service.Fetch(note);
    service.Activate([&](bool) { note(); });
    ASSERT_TRUE(Eventually([&] { return done == 4; }));
    EXPECT_EQ(onCaller, 0);
    service.StopWorkers();
}

TEST(LocalRemoteConfigTest, AFileThatDoesNotServeFailsTheFetchWithTheReasonAndKeepsTheDefaults) {
    struct Case {
        const char* text;  // null: no file
        const char* logged;
    };
    const Case cases[] = {
        {R"({"reveal_booster_cost_coins": 5,})", "not valid JSON at byte 33"},
        {"[1, 2]", "not a JSON object"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const auto file = dir.Path() / "remote_config.json";
        Write(file, c.text);
        LogCapture log;
        auto r = Start(file);
        ASSERT_TRUE(Eventually([&] { return r.config->IsReady(); }));
        EXPECT_EQ(r.config->RevealBoosterCostCoins(), 100);
        EXPECT_EQ(r.service->LastFetchStatus(), RemoteFetchStatus::Failure);
        const auto errors = log.Errors();
        ASSERT_EQ(errors.size(), 2u) << c.text;
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        EXPECT_NE(errors[1].find("last fetch status Failure"), std::string::npos) << errors[1];
        r.service->StopWorkers();
    }
}

// No file is the usual first start: one line of information names it, no error, the built-in values.
TEST(LocalRemoteConfigTest, NoFileIsSaidOnceAsInformation) {
    test::TempDir dir;
    const auto file = dir.Path() / "remote_config.json";
    LogCapture log;
    auto r = Start(file);
    ASSERT_TRUE(Eventually([&] { return r.config->IsReady(); }));
    EXPECT_EQ(r.config->RevealBoosterCostCoins(), 100);
    EXPECT_EQ(r.service->LastFetchStatus(), RemoteFetchStatus::NoValues);
    r.service->StopWorkers();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    int mentions = 0;
    for (const auto& line : log.Lines())
        if (line.find(file.string()) != std::string::npos) ++mentions;
    EXPECT_EQ(mentions, 1);
    EXPECT_TRUE(log.Contains("there is no " + file.string()));
}

// A free-gift table given as a JSON object keeps its members in the order written: a bundle's first
// item is what the gift pays, and the chances are walked in order.
TEST(LocalRemoteConfigTest, ObjectValuesKeepTheirMemberOrder) {
    const std::string bundles = R"({"Mixed":{"wind":2,"coins":40},"Alpha":{"hint":1}})";
    const std::string chances = R"({"Mixed":3,"Alpha":1})";
    auto parsed = LocalRemoteConfigService::ParseText(R"({"free_gift_item_bundles": )" + bundles +
                                                      R"(, "free_gift_chances": )" + chances + "}");
    ASSERT_FALSE(parsed.error);
    EXPECT_EQ(parsed.values.at("free_gift_item_bundles"), bundles);
    EXPECT_EQ(parsed.values.at("free_gift_chances"), chances);

    test::TempDir dir;
    Write(dir.Path() / "remote_config.json",
          R"({"free_gift_item_bundles": )" + bundles + R"(, "free_gift_chances": )" + chances + "}");
    auto r = Start(dir.Path() / "remote_config.json");
    ASSERT_TRUE(Eventually([&] { return r.config->IsReady(); }));
    const auto pair = r.config->FreeGiftTablePair();
    ASSERT_EQ(pair.bundles.bundles.size(), 2u);
    EXPECT_EQ(pair.bundles.bundles[0].id, "Mixed");
    EXPECT_EQ(pair.bundles.bundles[0].items[0].id, "wind");
    EXPECT_EQ(pair.bundles.bundles[0].items[0].quantity, 2);
    ASSERT_EQ(pair.chances.entries.size(), 2u);
    EXPECT_EQ(pair.chances.entries[0].bundleId, "Mixed");
    r.service->StopWorkers();
}

// The service's views: a wide integer keeps its 64 bits (the holder keeps the low 32), an inline
// object serves a text key, and a value that cannot be read as its key's number is logged and the
// in-app default stands in.
TEST(LocalRemoteConfigTest, RemoteValuesReachTheHolderThroughTheServiceViews) {
    test::TempDir dir;
    const auto file = dir.Path() / "remote_config.json";
    Write(file, R"({"reveal_booster_cost_coins": 4294967397, "difficulty_modifier": 0.5,
                    "free_gift_hours": "1.5", "free_gift_chances": {"50 Coins": 1},
                    "wind_booster_cost_coins": "cheap", "level_up_reward_coins": 12.5,
                    "lightning_booster_cost_coins": "300", "extra_key": true})");
    LogCapture log;
    auto r = Start(file);
    ASSERT_TRUE(Eventually([&] { return r.config->IsReady(); }));
    EXPECT_EQ(r.config->RevealBoosterCostCoins(), 101);
    EXPECT_EQ(r.config->DifficultyModifier(), 0.5f);
    EXPECT_EQ(r.config->FreeGiftHours(), 1.5f);
    EXPECT_EQ(r.config->FreeGiftChancesString(), R"({"50 Coins":1})");
    EXPECT_EQ(r.config->WindBoosterCostCoins(), 150);
    EXPECT_EQ(r.config->LevelUpRewardCoins(), 250);
    EXPECT_EQ(r.config->LightningBoosterCostCoins(), 300);
    EXPECT_TRUE(log.Contains("reveal_booster_cost_coins = 4294967397 source Remote"));
    EXPECT_TRUE(log.Contains("wind_booster_cost_coins = 150 source Default"));
    EXPECT_TRUE(log.Contains("flexible_update_days = 5 source Default"));
    EXPECT_TRUE(log.Contains("\"wind_booster_cost_coins\" is cheap, which is not a whole number"));
    EXPECT_TRUE(log.Contains("\"level_up_reward_coins\" is 12.5, which is not a whole number"));
    r.service->StopWorkers();
}

// Editing the file while the game runs raises an update with exactly the changed keys (a removed key
// falls back to its default); a broken edit is logged and changes nothing.
TEST(LocalRemoteConfigTest, EditingTheFileUpdatesExactlyTheChangedKeys) {
    test::TempDir dir;
    const auto file = dir.Path() / "remote_config.json";
    Write(file,
          R"({"reveal_booster_cost_coins": 120, "wind_booster_cost_coins": 160, "free_gift_hours": 2})");
    auto r = Start(file);
    ASSERT_TRUE(Eventually([&] { return r.config->IsReady(); }));
    std::mutex mutex;
    std::vector<std::vector<std::string>> updates;
    r.service->AddUpdateListener([&](const std::vector<std::string>& keys) {
        std::lock_guard lock(mutex);
        updates.push_back(keys);
    });

    LogCapture log;
    Write(file, R"({"reveal_booster_cost_coins": 90, "wind_booster_cost_coins": 160})");
    ASSERT_TRUE(Eventually([&] { return r.config->RevealBoosterCostCoins() == 90; }));
    ASSERT_TRUE(Eventually([&] { return r.config->FreeGiftHours() == 24.0f; }));
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(updates[0], (std::vector<std::string>{"reveal_booster_cost_coins", "free_gift_hours"}));
    }
    EXPECT_EQ(r.config->WindBoosterCostCoins(), 160);
    EXPECT_FALSE(log.Contains("wind_booster_cost_coins ="));

    Write(file, R"({"reveal_booster_cost_coins": 1)");
    ASSERT_TRUE(Eventually([&] { return log.Contains("not valid JSON at byte"); }));
    Write(file, R"({"reveal_booster_cost_coins": 91, "wind_booster_cost_coins": 160})");
    ASSERT_TRUE(Eventually([&] { return r.config->RevealBoosterCostCoins() == 91; }));
    EXPECT_EQ(r.config->WindBoosterCostCoins(), 160);
    r.config->Stop();
    r.service->StopWorkers();
}

// The main thread polls and reads while the worker writes: once it sees IsReady it sees every value
// settled, and while it waits it sees each value either old or new (ThreadSanitizer checks the rest).
TEST(LocalRemoteConfigTest, TheMainThreadReadingInALoopSeesSettledValuesOnceReady) {
    for (int round = 0; round < 10; ++round) {
        test::TempDir dir;
        const auto file = dir.Path() / "remote_config.json";
        const int cost = 1000 + round;
        Write(file, "{\"wind_booster_cost_coins\": " + std::to_string(cost) +
                        ", \"difficulty_modifier\": 0.25, \"free_gift_item_bundles\": {\"B\": {\"coins\": " +
                        std::to_string(round) + "}}}");
        auto r = Start(file, round % 2 ? 0.02 : 0);
        while (!r.config->IsReady()) {
            const std::int32_t seen = r.config->WindBoosterCostCoins();
            EXPECT_TRUE(seen == 150 || seen == cost) << seen;
            const std::string text = r.config->FreeGiftItemBundlesString();
            EXPECT_FALSE(text.empty());
        }
        EXPECT_EQ(r.config->WindBoosterCostCoins(), cost);
        EXPECT_EQ(r.config->DifficultyModifier(), 0.25f);
        EXPECT_NE(r.config->FreeGiftItemBundlesString().find("\"coins\":" + std::to_string(round)),
                  std::string::npos);
        r.service->StopWorkers();
    }
}

// Stopping the service while a slow fetch waits ends at once and never calls back.
TEST(LocalRemoteConfigTest, StoppingDuringASlowFetchDropsItsCallback) {
    test::TempDir dir;
    Write(dir.Path() / "remote_config.json", "{}");
    LocalRemoteConfigService::Settings settings;
    settings.file = dir.Path() / "remote_config.json";
    settings.latencySeconds = 600;
    LocalRemoteConfigService service(settings);
    std::atomic<bool> called{false};
    service.Fetch([&] { called = true; });
    service.StopWorkers();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace gf
