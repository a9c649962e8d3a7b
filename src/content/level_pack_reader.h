#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gf {

class Resources;

// Levels of the later collections are packaged many to a file ("LevelCollections/Pack_<theme>")
// rather than one file a level. This finds level "LevelCollections/Level_<theme>_<n>" in its
// collection's pack and gives it as the text of a level file; nothing when there is no such pack
// (`error` empty) or when the pack does not read or holds no level n (`error` says why).
std::optional<std::string> LoadPackedLevelText(const Resources& resources, std::string_view levelPath,
                                               std::string& error);

}  // namespace gf
