#pragma once

#include <string>

namespace artgen {

// The gold cup of the all-levels-done screen.
bool DrawTrophy(const std::string& dir);

}  // namespace artgen
