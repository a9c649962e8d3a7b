#pragma once

#include <string>

namespace artgen {

// Each draws one picture into `dir` (the assets folder) under its resource path; false on failure.
bool DrawShine(const std::string& dir);
bool DrawGems(const std::string& dir);
bool DrawBolts(const std::string& dir);
bool DrawHand(const std::string& dir);
bool DrawCoin(const std::string& dir);
bool DrawBoosterIcons(const std::string& dir);
bool DrawGifts(const std::string& dir);
bool DrawInterfaceShapes(const std::string& dir);

inline constexpr int kGemCount = 8;
inline constexpr int kBoltCount = 3;

}  // namespace artgen
