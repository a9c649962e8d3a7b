#pragma once

#include <string>

namespace gf {

// Receives the game's level, move, idle and currency reports (analytics registers one).
class IGameListener {
public:
    virtual ~IGameListener() = default;
    virtual void LevelStart(int levelIndex) = 0;
    virtual void LevelEnd(int levelIndex) = 0;
    // `values` is the selection's text in reading order; `wordIndex` the number of words found before
    // this one, or -1 for a wrong move.
    virtual void LevelMove(int levelIndex, const std::string& values, bool correct, bool reverse,
                           int wordIndex) = 0;
    virtual void LevelIdle(int levelIndex) = 0;
    virtual void EarnVirtualCurrency(const std::string& name, int value) = 0;
    virtual void SpendVirtualCurrency(const std::string& name, int value, const std::string& itemName) = 0;
};

}  // namespace gf
