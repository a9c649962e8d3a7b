#pragma once

#include <string>
#include <vector>

namespace gf {

class PictureCache;

// Keeps the decoded backgrounds down to the two a player can see soon: when a level starts, the
// background of its collection and that of the next level's collection are asked for (the next one
// is decoded ahead, while this level is played), and every other collection's background is
// evicted, decoded pixels and texture alike.
class BackgroundKeeper {
public:
    // `backgrounds[i]` is the background picture of level i.
    explicit BackgroundKeeper(std::vector<std::string> backgrounds);

    void LevelStarted(int levelIndex, PictureCache& pictures) const;
    // The same for a level past the list (a generated one), named by its and the next level's
    // backgrounds.
    void Keep(const std::string& current, const std::string& next, PictureCache& pictures) const;

private:
    std::vector<std::string> _backgrounds;
    std::vector<std::string> _distinct;  // each background once, in level order
};

}  // namespace gf
