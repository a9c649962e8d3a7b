#include "content/play_on_levels.h"

#include <algorithm>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "content/level_collections_meta_data.h"
#include "engine/log/log.h"
#include "generator.h"
#include "level_io.h"
#include "plan.h"
#include "rules.h"

namespace gf {

namespace {

// Fixed for good: changing it changes every generated level a player may be in the middle of.
constexpr std::uint64_t kPlayOnSeed = 0x676c797068666c64ull;
constexpr int kAttempts = 16;
// Grids of this many cells and more must have this share of their cells in words (per mille).
constexpr int kLargeGrid = 100;
constexpr int kMinDensity = 600;

// "LevelCollections/Level_<key>_<n>" -> "Key".
std::string TitleOf(const std::string& levelPath) {
    const auto slash = levelPath.rfind("Level_");
    const auto underscore = levelPath.rfind('_');
    if (slash == std::string::npos || underscore == std::string::npos || underscore <= slash + 6) return "Play On";
    std::string key = levelPath.substr(slash + 6, underscore - slash - 6);
    if (!key.empty() && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
    return key;
}

// The collection's name where the catalogue gives one (its optional "title"), found by the
// collection's background; the catalogue is read on the worker, with the level.
std::optional<std::string> TitleFromCatalogue(const Resources& resources, const std::string& background) {
    const auto text = resources.LoadText(LevelCollectionsMetaData::kResourcePath);
    if (!text) return std::nullopt;
    const auto root = nlohmann::json::parse(*text, nullptr, false);
    if (!root.is_object() || !root.contains("levelCollections") || !root["levelCollections"].is_array())
        return std::nullopt;
    for (const auto& c : root["levelCollections"]) {
        if (!c.is_object() || !c.contains("theme") || !c["theme"].is_string()) continue;
        if ("LevelCollections/background_" + c["theme"].get<std::string>() != background) continue;
        if (c.contains("title") && c["title"].is_string() && !c["title"].get<std::string>().empty())
            return c["title"].get<std::string>();
    }
    return std::nullopt;
}

int DensityOf(const levelgen::Puzzle& puzzle) {
    std::set<int> covered;
    for (const auto& w : puzzle.words)
        for (const auto& c : levelgen::CellsOf(w)) covered.insert(c.x * puzzle.height + c.y);
    const int cells = puzzle.width * puzzle.height;
    return cells > 0 ? static_cast<int>(covered.size()) * 1000 / cells : 0;
}

}  // namespace

PlayOnLevels::PlayOnLevels(Resources resources, const std::vector<LevelData>& packaged)
    : _resources(std::move(resources)), _packagedCount(static_cast<int>(packaged.size())) {
    // Without the list no generated grid can be vouched for, so none is offered.
    if (!_resources.Find(kBlocklistPath, {".txt"})) return;
    // A collection is a run of entries with one background.
    for (const LevelData& entry : packaged) {
        if (_themes.empty() || _themes.back().levels.front().Background() != entry.Background())
            _themes.push_back({TitleOf(entry.Level()), {}});
        _themes.back().levels.push_back(entry);
    }
}

std::uint64_t PlayOnLevels::SeedOf(int levelIndex) {
    return levelgen::HashText("play on " + std::to_string(levelIndex), kPlayOnSeed);
}

int PlayOnLevels::DifficultyOf(int levelIndex) {
    // From 700 to 1000 and back in steps, so a long run of play keeps its variety.
    const int step = ((levelIndex % 7) + 7) % 7;
    return 700 + 50 * step;
}

LevelData PlayOnLevels::EntryFor(int levelIndex) const {
    const int k = std::max(levelIndex - _packagedCount, 0);
    const Theme& theme = _themes[static_cast<std::size_t>(k) % _themes.size()];
    return theme.levels.front();
}

ContentResult<Level> PlayOnLevels::Make(int levelIndex) const {
    const std::string name = "generated level " + std::to_string(levelIndex);
    if (_themes.empty()) return ContentResult<Level>::Fail(name + ": there is no packaged collection to draw from");
    const int k = std::max(levelIndex - _packagedCount, 0);
    const Theme& theme = _themes[static_cast<std::size_t>(k) % _themes.size()];

    // The collection's words, in the order its levels list them.
    std::vector<std::string> pool;
    for (const LevelData& entry : theme.levels) {
        auto level = Level::Load(_resources, entry.Level());
        if (!level) continue;  // logged; the other levels still give words
        for (const Level::Word& w : level->words)
            if (std::find(pool.begin(), pool.end(), w.value) == pool.end()) pool.push_back(w.value);
    }
    const auto blockText = _resources.LoadText(kBlocklistPath);
    if (!blockText) return ContentResult<Level>::Fail(name + ": the packaged blocklist is missing");
    const std::vector<std::string> blocklist = levelgen::ReadBlocklist(*blockText);
    const std::vector<std::string> candidates = levelgen::FilterCandidates(pool, blocklist);
    const std::string title = TitleFromCatalogue(_resources, theme.levels.front().Background()).value_or(theme.title);

    levelgen::LevelParams params = levelgen::ParamsForDifficulty(DifficultyOf(levelIndex));
    params.themeWords = candidates;
    const levelgen::Generator generator(blocklist);
    levelgen::Rng rng(SeedOf(levelIndex));
    std::optional<levelgen::Puzzle> best;
    int bestDensity = -1;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        levelgen::Puzzle puzzle;
        if (!generator.Generate(params, candidates, rng, puzzle)) continue;
        if (!levelgen::CheckPuzzle(puzzle, blocklist).empty()) continue;
        const int density = DensityOf(puzzle);
        if (density > bestDensity) {
            bestDensity = density;
            best = std::move(puzzle);
        }
        if (bestDensity >= kMinDensity || best->width * best->height < kLargeGrid) break;
    }
    if (!best) return ContentResult<Level>::Fail(name + ": no grid keeps every rule with the words of " + theme.title);
    if (bestDensity < kMinDensity && best->width * best->height >= kLargeGrid)
        LogInfo(name + " is the densest of its draws at " + std::to_string(bestDensity / 10) + " % of cells in words");
    best->title = title;
    return Level::Parse(levelgen::WriteLevelJson(*best), name);
}

}  // namespace gf
