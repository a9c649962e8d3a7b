#pragma once

#include <string>

namespace artgen {

// Small interface icons (white unless noted) and the settings switch pictures.
bool DrawInterfaceIcons(const std::string& dir);

}  // namespace artgen
