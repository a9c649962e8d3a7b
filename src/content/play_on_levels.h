#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/level.h"
#include "content/level_data.h"
#include "engine/resources/resources.h"
#include "json/content_result.h"

namespace gf {

// The levels after the last packaged one, for a player who plays on: each is made by the level
// generator from the words of one packaged collection (the collections take turns) and has that
// collection's background and colour. A level is fixed by its index alone, so the same index gives
// the same grid on every machine and in every run, and every level keeps the packaged levels' rules
// (each word readable once, no blocked word anywhere, a dense grid) or another is drawn.
class PlayOnLevels {
public:
    // `packaged`: the ordered level list the stored index points into.
    PlayOnLevels(Resources resources, const std::vector<LevelData>& packaged);

    int PackagedCount() const { return _packagedCount; }
    bool Empty() const { return _themes.empty(); }

    // The list entry of level `levelIndex` (at least PackagedCount()): its collection's background
    // and colour; the level path names the collection's first packaged level.
    LevelData EntryFor(int levelIndex) const;

    // Makes level `levelIndex`: reads its collection's packaged levels for their words and the
    // blocklist, and runs the generator. A few milliseconds; safe to call on a worker thread.
    ContentResult<Level> Make(int levelIndex) const;

    // The seed that fixes a generated level's grid, from its index alone.
    static std::uint64_t SeedOf(int levelIndex);
    // The difficulty (0 to 1000) of a generated level: large grids, varied from level to level.
    static int DifficultyOf(int levelIndex);
    // Where the words left out of every grid are packaged.
    static constexpr const char* kBlocklistPath = "LevelCollections/blocklist";

private:
    struct Theme {
        std::string title;
        std::vector<LevelData> levels;
    };

    Resources _resources;
    int _packagedCount = 0;
    std::vector<Theme> _themes;
};

}  // namespace gf
