#pragma once

#include <string>

namespace artgen {

// A 1080 x 1920 collection background: a vertical gradient of the collection colour with two or
// three large, faint shapes that suit the theme key, or `motif` (one of the first collections' keys)
// where it is given. A collection drawn from a motif gets its own arrangement of the shapes: mirrored
// or not, and turned and scaled a little, by its key.
bool DrawBackground(const std::string& key, const std::string& color, const std::string& path,
                    const std::string& motif = "");

}  // namespace artgen
