/*
 * Turns a level start into evictions and requests on the picture cache. The constructor reduces
 * the per-level list to distinct, non-empty names, so Keep evicts a background shared by several
 * levels once per call.
 */
#include "game/background_keeper.h"

#include <algorithm>

#include "engine/decode/picture_cache.h"

namespace gf {

BackgroundKeeper::BackgroundKeeper(std::vector<std::string> backgrounds) : _backgrounds(std::move(backgrounds)) {
    for (const std::string& b : _backgrounds)
        if (!b.empty() && std::find(_distinct.begin(), _distinct.end(), b) == _distinct.end())
            _distinct.push_back(b);
}

void BackgroundKeeper::LevelStarted(int levelIndex, PictureCache& pictures) const {
    const int count = static_cast<int>(_backgrounds.size());
    if (levelIndex < 0 || levelIndex >= count) return;
    const std::string& current = _backgrounds[static_cast<std::size_t>(levelIndex)];
    // The last level has no successor: of 5 levels, index 4 gives min(5, 4) = 4, so next equals
    // current.
    const std::string& next = _backgrounds[static_cast<std::size_t>(std::min(levelIndex + 1, count - 1))];
    Keep(current, next, pictures);
}

void BackgroundKeeper::Keep(const std::string& current, const std::string& next, PictureCache& pictures) const {
    for (const std::string& b : _distinct)
        if (b != current && b != next) pictures.Evict(b);
    pictures.Request(current);
    pictures.Request(next);
}

}  // namespace gf
