/*
 * Cuts one level out of a pack: the path is split into theme and number, the whole pack is parsed,
 * and the chosen level is written back as level text.
 */
#include "content/level_pack_reader.h"

#include <charconv>

#include "engine/resources/resources.h"
#include "level_io.h"
#include "level_pack.h"

namespace gf {

std::optional<std::string> LoadPackedLevelText(const Resources& resources, std::string_view levelPath,
                                               std::string& error) {
    error.clear();
    const auto name = levelPath.rfind("Level_");
    const auto underscore = levelPath.rfind('_');
    // The 6 is the length of "Level_". "Level_5" has its last underscore at name + 5, so it has no
    // theme and is refused.
    if (name == std::string_view::npos || underscore <= name + 6) return std::nullopt;
    int number = 0;
    const std::string_view digits = levelPath.substr(underscore + 1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size() || number < 1) return std::nullopt;
    std::string packPath(levelPath.substr(0, name));
    packPath.append("Pack_").append(levelPath.substr(name + 6, underscore - name - 6));
    const auto text = resources.LoadText(packPath);
    if (!text) return std::nullopt;
    const auto levels = levelgen::ReadLevelPack(*text, &error);
    if (!levels) {
        error = "pack \"" + packPath + "\": " + error;
        return std::nullopt;
    }
    if (static_cast<std::size_t>(number) > levels->size()) {
        error = "pack \"" + packPath + "\" holds " + std::to_string(levels->size()) + " levels";
        return std::nullopt;
    }
    // Paths count levels from 1, the pack from 0: "Level_sea_12" takes index 11 of "Pack_sea".
    return levelgen::WriteLevelJson((*levels)[static_cast<std::size_t>(number - 1)]);
}

}  // namespace gf
