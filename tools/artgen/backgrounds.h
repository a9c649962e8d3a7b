#pragma once

#include <string>

namespace artgen {

// A 1080 x 1920 collection background: a vertical gradient of the collection colour with two or
// three large, faint shapes that suit the theme key.
bool DrawBackground(const std::string& key, const std::string& color, const std::string& path);

}  // namespace artgen
