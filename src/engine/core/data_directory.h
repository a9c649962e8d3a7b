#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace gf {

// Where the player's data lives: the --data-dir value, else $GLYPHFIELD_DATA_DIR, else
// $XDG_DATA_HOME/glyphfield, else ~/.local/share/glyphfield.
std::filesystem::path ResolveDataDirectory(const std::optional<std::string>& commandLine);

}  // namespace gf
