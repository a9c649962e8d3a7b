#include "fuzz/fuzz_targets.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/pointer_record.h"
#include "content/content_limits.h"
#include "content/free_gift_player_profile.h"
#include "content/inventory_player_profile.h"
#include "content/level.h"
#include "content/level_collections_meta_data.h"
#include "content/level_list.h"
#include "content/player_profile.h"
#include "content/settings_player_profile.h"
#include "content/stored_record.h"
#include "content/utc_time.h"
#include "engine/log/log.h"
#include "engine/store/key_value_store.h"
#include "local_services/local_ad_settings.h"
#include "local_services/local_app_update_service.h"
#include "local_services/local_push_messaging_service.h"
#include "local_services/local_remote_config_service.h"

namespace gf::fuzz {

namespace {

std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A broken promise: say which and stop, so the fuzzer keeps the input.
void Require(bool condition, const char* promise) {
    if (condition) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

// Millions of runs must not fill the terminal with the readers' error lines.
void Quiet() {
    static const bool once = [] {
        Log::Get().SetEchoToStderr(false);
        return true;
    }();
    (void)once;
}

}  // namespace

std::span<const NamedTarget> Targets() {
    static const NamedTarget targets[] = {
        {"level", FuzzLevel},
        {"catalogue", FuzzCatalogue},
        {"stored_records", FuzzStoredRecords},
        {"replay", FuzzReplay},
        {"ad_settings", FuzzAdSettings},
        {"remote_config", FuzzRemoteConfigFile},
        {"update_settings", FuzzUpdateSettings},
        {"inbox_message", FuzzInboxMessage},
    };
    return targets;
}

int FuzzLevel(const std::uint8_t* data, std::size_t size) {
    Quiet();
    auto level = Level::Parse(Text(data, size), "fuzz");
    if (!level) {
        Require(!level.error.empty(), "a refused level says why");
        return 0;
    }
    const auto& grid = level->grid;
    Require(grid.Width() >= 1 && grid.Width() <= content_limits::kMaxGridSide, "grid width within limits");
    Require(grid.Height() >= 1 && grid.Height() <= content_limits::kMaxGridSide, "grid height within limits");
    Require(!level->words.empty() && level->words.size() <= content_limits::kMaxWordsPerLevel,
            "word count within limits");
    for (const auto& word : level->words)
        for (const CoordinatesInt cell : word.GetCells())
            Require(grid.Contains(cell), "every word cell in the grid");
    return 0;
}

int FuzzCatalogue(const std::uint8_t* data, std::size_t size) {
    Quiet();
    auto catalogue = LevelCollectionsMetaData::Parse(Text(data, size), "fuzz");
    if (!catalogue) return 0;
    auto list = LevelList::Build(*catalogue);
    Require(static_cast<std::int64_t>(list.size()) <= content_limits::kMaxLevels, "level list within limits");
    for (const auto& collection : catalogue->levelCollections) {
        const Color c = collection.GetColor();
        Require(std::isfinite(c.r) && std::isfinite(c.a), "colours are numbers");
    }
    return 0;
}

int FuzzStoredRecords(const std::uint8_t* data, std::size_t size) {
    Quiet();
    const std::string text(Text(data, size));
    // The same bytes as each of the four records, and as a time.
    auto store = KeyValueStore::InMemory();
    const char* keys[] = {
        "Pelmora.Glyphfield.PlayerProfileModel", "Pelmora.Glyphfield.InventoryPlayerProfileModel",
        "Pelmora.Glyphfield.SettingsPlayerProfileModel", "Pelmora.Glyphfield.FreeGiftPlayerProfileModel"};
    for (const char* key : keys) store->SetString(key, text);
    const auto now = [] { return UtcTime{std::chrono::seconds{1'800'000'000}}; };
    PlayerProfile progress(*store);
    progress.Load();
    Require(progress.levelIndex >= 0, "the level index is never negative");
    InventoryPlayerProfile inventory(*store);
    inventory.Load();
    SettingsPlayerProfile settings(*store);
    settings.Load();
    FreeGiftPlayerProfile gift(*store, now);
    gift.Load();
    (void)gift.GetRemainingTime();
    for (const char* key : keys) {
        auto stored = store->GetString(key);
        Require(stored && nlohmann::json::parse(*stored, nullptr, false).is_object(),
                "a loaded record is stored as an object");
        // Escapes may grow a text a little, never past a few times the limit.
        Require(stored->size() <= 3 * StoredRecord::kMaxRecordBytes,
                "a loaded record is stored back bounded");
    }
    // A record written back reads again the same, quietly.
    PlayerProfile again(*store);
    again.Load();
    Require(again.levelIndex == progress.levelIndex, "a repaired record reads back the same");

    if (auto time = ParseIsoUtc(text)) {
        auto back = ParseIsoUtc(FormatIsoUtc(*time));
        Require(
            back &&
                *back ==
                    std::chrono::floor<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(*time),
            "a read time formats and reads back");
    }
    return 0;
}

int FuzzReplay(const std::uint8_t* data, std::size_t size) {
    Quiet();
    auto records = app::ParsePointerRecords(Text(data, size), "fuzz");
    double last = 0;
    for (const auto& r : records) {
        Require(std::isfinite(r.position.x) && std::isfinite(r.position.y), "positions are finite");
        Require(std::isfinite(r.t) && r.t >= 0 && r.t >= last, "times are finite and in order");
        last = r.t;
    }
    return 0;
}

int FuzzAdSettings(const std::uint8_t* data, std::size_t size) {
    Quiet();
    const LocalAdSettings s = LocalAdSettings::Parse(Text(data, size), "fuzz");
    Require(s.fillRate >= 0 && s.fillRate <= 1, "the fill rate is a share");
    for (double seconds : {s.initializationLatency, s.loadLatency, s.adDuration, s.skipAfter})
        Require(std::isfinite(seconds) && seconds >= 0, "times are seconds, 0 or more");
    return 0;
}

int FuzzRemoteConfigFile(const std::uint8_t* data, std::size_t size) {
    Quiet();
    const auto parsed = LocalRemoteConfigService::ParseText(std::string(Text(data, size)));
    Require(!parsed.error || parsed.values.empty(), "a broken file gives no values");
    if (parsed.error) Require(!parsed.error->empty(), "a broken file says why");
    return 0;
}

int FuzzUpdateSettings(const std::uint8_t* data, std::size_t size) {
    Quiet();
    const auto settings = LocalUpdateSettings::Parse(Text(data, size), "fuzz");
    if (settings) {
        Require(std::isfinite(settings->downloadSeconds) && settings->downloadSeconds >= 0,
                "a download takes 0 seconds or more");
        Require(!settings->stalenessDays || *settings->stalenessDays >= 0, "staleness is days, 0 or more");
    }
    return 0;
}

int FuzzInboxMessage(const std::uint8_t* data, std::size_t size) {
    Quiet();
    std::string error;
    const auto message = LocalPushMessagingService::Parse(Text(data, size), error);
    if (!message) Require(!error.empty(), "a refused message says why");
    return 0;
}

}  // namespace gf::fuzz
