/*
 * Hands raw bytes to the game's readers of levels, catalogues, saved records, settings, tutorials,
 * gift tables and tokens, and aborts when a result breaks a rule the reader must keep. Each target
 * first silences the log, then parses the bytes and passes its expectations to one shared check.
 * Input that is refused in the agreed way is a normal run and returns 0. The table of named
 * targets drives the corpus replay test, while a libFuzzer program calls a single target function
 * directly. Between runs only the log setting and a small packaged gift table, written on first
 * use, are kept.
 */
#include "fuzz/fuzz_targets.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/pointer_record.h"
#include "config/remote_config.h"
#include "content/content_limits.h"
#include "content/free_gift_player_profile.h"
#include "content/inventory_player_profile.h"
#include "content/level.h"
#include "content/level_collections_meta_data.h"
#include "content/level_list.h"
#include "content/level_up_reward_player_profile.h"
#include "content/player_profile.h"
#include "content/settings_player_profile.h"
#include "content/stored_record.h"
#include "content/utc_time.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/store/key_value_store.h"
#include "local_services/local_ad_settings.h"
#include "local_services/local_app_update_service.h"
#include "local_services/local_notification_permission_service.h"
#include "local_services/local_push_messaging_service.h"
#include "local_services/local_remote_config_service.h"
#include "progression/free_gift.h"
#include "tutorial/tutorial_collection_data.h"
#include "tutorial/tutorial_records_check.h"

namespace gf::fuzz {

namespace {

std::string_view Text(const std::uint8_t* data, std::size_t size) {
    // A view, not a copy: it has no terminating zero and is valid only while the caller's buffer
    // lives.
    return {reinterpret_cast<const char*>(data), size};
}

// A broken promise: say which and stop, so the fuzzer keeps the input.
void Require(bool condition, const char* promise) {
    if (condition) return;
    // Written straight to stderr, because the log's echo is off by now; stderr is unbuffered, so
    // the line is out before abort ends the process without flushing.
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

// Millions of runs must not fill the terminal with the readers' error lines.
void Quiet() {
    // A static's initialiser runs once per process, so calling this at the top of each target
    // costs next to nothing after the first run.
    static const bool once = [] {
        Log::Get().SetEchoToStderr(false);
        return true;
    }();
    (void)once;
}

}  // namespace

std::span<const NamedTarget> Targets() {
    // Static, so the returned span stays valid after the call. A new target needs a row here to be
    // replayed, and at least one seed, or the corpus replay test fails.
    static const NamedTarget targets[] = {
        {"level", FuzzLevel},
        {"catalogue", FuzzCatalogue},
        {"stored_records", FuzzStoredRecords},
        {"replay", FuzzReplay},
        {"ad_settings", FuzzAdSettings},
        {"remote_config", FuzzRemoteConfigFile},
        {"update_settings", FuzzUpdateSettings},
        {"inbox_message", FuzzInboxMessage},
        {"tutorials", FuzzTutorials},
        {"free_gift_tables", FuzzFreeGiftTables},
        {"notification_permission", FuzzNotificationPermission},
        {"messaging_token", FuzzMessagingToken},
    };
    return targets;
}

int FuzzLevel(const std::uint8_t* data, std::size_t size) {
    Quiet();
    auto level = Level::Parse(Text(data, size), "fuzz");
    if (!level) {
        Require(!level.error.empty(), "a refused level says why");
        // To libFuzzer 0 means an ordinary run, so refused inputs may still join the corpus and be
        // mutated further.
        return 0;
    }
    const auto& grid = level->grid;
    Require(grid.Width() >= 1 && grid.Width() <= content_limits::kMaxGridSide, "grid width within limits");
    Require(grid.Height() >= 1 && grid.Height() <= content_limits::kMaxGridSide, "grid height within limits");
    Require(!level->words.empty() && level->words.size() <= content_limits::kMaxWordsPerLevel,
            "word count within limits");
    // Checks the cells along the whole word, not just its two ends.
    for (const auto& word : level->words)
        for (const CoordinatesInt cell : word.GetCells())
            Require(grid.Contains(cell), "every word cell in the grid");
    return 0;
}

int FuzzCatalogue(const std::uint8_t* data, std::size_t size) {
    Quiet();
    auto catalogue = LevelCollectionsMetaData::Parse(Text(data, size), "fuzz");
    if (!catalogue) return 0;
    // The limit is checked on the built list, since the size of the text says little about how
    // many levels it asks for.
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
        "Pelmora.Glyphfield.SettingsPlayerProfileModel", "Pelmora.Glyphfield.FreeGiftPlayerProfileModel",
        "Pelmora.Glyphfield.LevelUpRewardPlayerProfileModel"};
    // All keys are filled before the first Load, so each profile below starts from the fuzzed
    // bytes and not from an empty store.
    for (const char* key : keys) store->SetString(key, text);
    // A fixed clock makes a run depend on the bytes alone; with the real time, a crash input might
    // not fail again on replay.
    const auto now = [] { return UtcTime{std::chrono::seconds{1'800'000'000}}; };
    PlayerProfile progress(*store);
    progress.Load();
    Require(progress.levelIndex >= 0 && progress.levelIndex <= content_limits::kMaxLevelIndex,
            "the level index is one a player can reach");
    LevelUpRewardPlayerProfile reward(*store);
    reward.Load();
    // kUnknown is the lowest value allowed, so a mark that is not known passes too.
    Require(reward.paidLevelIndex >= LevelUpRewardPlayerProfile::kUnknown &&
                reward.paidLevelIndex <= content_limits::kMaxLevelIndex,
            "the paid-reward mark is one a player can reach");
    InventoryPlayerProfile inventory(*store);
    inventory.Load();
    SettingsPlayerProfile settings(*store);
    settings.Load();
    FreeGiftPlayerProfile gift(*store, now);
    gift.Load();
    Require(gift.GetRemainingTime().count() >= 0, "the gift's wait is never negative");
    Require(gift._expiry >= EarliestHeldTime() && gift._expiry <= LatestHeldTime(),
            "the gift's date is one the clock can count from");
    for (const char* key : keys) {
        auto stored = store->GetString(key);
        // With exceptions off, parse returns a discarded value for bad JSON, and is_object() is
        // false for it. Input such as "abc" therefore passes only if loading has replaced it with
        // an object under each key.
        Require(stored && nlohmann::json::parse(*stored, nullptr, false).is_object(),
                "a loaded record is stored as an object");
        // Escapes may grow a text a little, never past a few times the limit.
        Require(stored->size() <= 3 * StoredRecord::kMaxRecordBytes,
                "a loaded record is stored back bounded");
    }
    // A record written back reads again the same, quietly.
    PlayerProfile again(*store);
    // Loads from the same store, so it reads what the first profile's Load left there, not the
    // fuzzed text.
    again.Load();
    Require(again.levelIndex == progress.levelIndex, "a repaired record reads back the same");

    // Separate from the records: most inputs are no time at all and skip this block.
    if (auto time = ParseIsoUtc(text)) {
        auto back = ParseIsoUtc(FormatIsoUtc(*time));
        // The text form is held to ticks of 100 ns, so the original is rounded down to that before
        // comparing: a fraction of .123456789 s must come back as .1234567. floor rounds towards
        // the past for times before the epoch as well, where a plain cast would round towards
        // zero.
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
        // Equal times are allowed: 0, 0.5, 0.5 passes and 0.5, 0.4 does not. The finite test is
        // needed on its own, as infinity would pass both comparisons.
        Require(std::isfinite(r.t) && r.t >= 0 && r.t >= last, "times are finite and in order");
        last = r.t;
    }
    return 0;
}

int FuzzAdSettings(const std::uint8_t* data, std::size_t size) {
    Quiet();
    // Parse has no way to refuse here, so even garbage must yield settings that meet the ranges
    // below.
    const LocalAdSettings s = LocalAdSettings::Parse(Text(data, size), "fuzz");
    Require(s.fillRate >= 0 && s.fillRate <= 1, "the fill rate is a share");
    for (double seconds : {s.initializationLatency, s.loadLatency, s.adDuration, s.skipAfter})
        Require(std::isfinite(seconds) && seconds >= 0, "times are seconds, 0 or more");
    return 0;
}

int FuzzRemoteConfigFile(const std::uint8_t* data, std::size_t size) {
    Quiet();
    const auto parsed = LocalRemoteConfigService::ParseText(std::string(Text(data, size)));
    // All or nothing: an error together with some values already read would fail. No error and no
    // values is fine, as for a file that sets nothing.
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
        // Staleness is optional; when unset it passes.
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

int FuzzTutorials(const std::uint8_t* data, std::size_t size) {
    Quiet();
    auto collection = TutorialCollectionData::Parse(Text(data, size), "fuzz");
    Require(collection != nullptr, "a tutorial file always gives a collection");
    for (const auto& pair : collection->Pairs()) {
        // Looks each listed key up again, so the list of pairs and the lookup by key cannot
        // disagree.
        Require(collection->GetSteps(pair.key) != nullptr, "every key finds its steps");
        for (const auto& step : pair.value._steps) {
            for (float v : {step._position.x, step._position.y, step._size.x, step._size.y})
                Require(std::isfinite(v), "a step is placed with numbers");
            // The three answers add up as 0 or 1 each: a step of no kind gives 0, one that is both
            // word and button gives 2, and both abort.
            Require(step.IsWordStep() + step.IsButtonStep() + step.IsTextStep() == 1, "a step is of one kind");
        }
    }
    // The records check reads any collection, as onboarding and as booster tutorials alike.
    const auto problems = TutorialRecordsCheck::CheckCollections(
        *collection, *collection, ConfigurationData::Booster{.revealLevel = 2, .windLevel = 1, .lightningLevel = 3},
        [](int levelIndex) -> std::optional<std::vector<std::string>> {
            // Levels 0 to 20 have words and the others have none, so the check can meet both a
            // known and an unknown level.
            if (levelIndex < 0 || levelIndex > 20) return std::nullopt;
            return std::vector<std::string>{"CAT", "DOG"};
        });
    for (const auto& line : problems) Require(!line.empty(), "a problem says what it is");
    return 0;
}

int FuzzFreeGiftTables(const std::uint8_t* data, std::size_t size) {
    Quiet();
    // The bundle table up to the first line break, the chance table after it; and each text as both.
    const std::string_view text = Text(data, size);
    // find gives npos when there is no line break, and min turns that into the text's length.
    // "a\nb" has cut 1 and splits into "a" and "b"; "ab" has cut 2, leaving the chances empty. The
    // second min keeps the start at 2 there, since substr(3) would throw.
    const std::size_t cut = std::min(text.find('\n'), text.size());
    const std::string bundles(text.substr(0, cut)), chances(text.substr(std::min(cut + 1, text.size())));
    // A small packaged pair to fall back on, written once.
    static const std::filesystem::path packaged = [] {
        // The process id keeps fuzzers running side by side from writing to the same files.
        auto dir = std::filesystem::temp_directory_path() /
                   ("glyphfield-fuzz-gifts-" + std::to_string(static_cast<long long>(getpid())));
        std::filesystem::create_directories(dir / "FreeGifts");
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before Resources can read it.
        std::ofstream(dir / "FreeGifts/item_bundles.json") << R"({"50 Coins":{"coins":50},"2 Winds":{"wind":2}})";
        std::ofstream(dir / "FreeGifts/item_chances.json") << R"({"50 Coins":1,"2 Winds":2})";
        return dir;
    }();
    static const Resources resources(packaged);
    for (const auto& [b, c] : {std::pair{bundles, chances}, std::pair{bundles, bundles}, std::pair{chances, chances}}) {
        // A fresh config for each pairing, so tables taken from one cannot hide a failure in the
        // next.
        RemoteConfig config;
        config.LoadPackagedTables(resources);
        config.SetFreeGiftItemBundlesString(b);
        config.SetFreeGiftChancesString(c);
        const auto pair = config.FreeGiftTablePair();
        // Must hold even when neither text is a usable table, which is where the packaged pair
        // comes in.
        Require(!pair.chances.entries.empty(), "the tables in use always draw a bundle");
        for (const auto& entry : pair.chances.entries) {
            Require(std::isfinite(entry.weight) && entry.weight >= 0, "weights are numbers, 0 or more");
            const auto* bundle = pair.bundles.Find(entry.bundleId);
            Require(bundle && !bundle->items.empty(), "every bundle drawn can be paid");
        }
        const float total = FreeGift::TotalWeight(pair.chances);
        // Draws at both ends and the middle: the packaged weights 1 and 2 total 3, giving 0, 1.5
        // and 3. The total itself is the edge where a running sum could step past the last entry;
        // if all weights are 0, all three draws are 0 and must still name a bundle.
        for (float r : {0.0f, total / 2, total}) {
            auto id = FreeGift::PickBundleId(pair.chances, r);
            Require(id && pair.bundles.Find(*id), "a draw names a bundle of the table");
        }
    }
    return 0;
}

}  // namespace gf::fuzz

namespace gf::fuzz {

int FuzzNotificationPermission(const std::uint8_t* data, std::size_t size) {
    Quiet();
    const auto status = LocalNotificationPermissionService::ParseFile(Text(data, size));
    // An empty status compares unequal to any value, so a file that gives none passes.
    Require(status != NotificationPermissionStatus::RequestPending, "a stored prompt is never still pending");
    if (status) Require(NotificationPermissionStatusFromString(ToString(*status)) == status, "a status reads back");
    return 0;
}

int FuzzMessagingToken(const std::uint8_t* data, std::size_t size) {
    Quiet();
    const auto token = LocalPushMessagingService::ParseToken(Text(data, size));
    if (!token) return 0;
    // The upper bound holds because a token is cut from the file and cannot be longer than it.
    Require(token->size() >= 16 && token->size() <= size, "a token of 16 or more of the file's characters");
    // The cast matters: isalnum is undefined for negative values, which bytes of 0x80 and up
    // become where char is signed.
    for (char c : *token) Require(std::isalnum(static_cast<unsigned char>(c)) != 0, "a token of letters and digits");
    return 0;
}

}  // namespace gf::fuzz
