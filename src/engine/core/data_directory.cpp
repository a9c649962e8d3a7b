/*
 * Picks the player's data directory from the first source with a non-empty value, without touching
 * the disk.
 */
#include "engine/core/data_directory.h"

#include <cstdlib>

namespace gf {

std::filesystem::path ResolveDataDirectory(const std::optional<std::string>& commandLine) {
    if (commandLine && !commandLine->empty()) return *commandLine;
    auto env = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        // A variable set to an empty string counts as unset.
        if (v && *v) return std::string(v);
        return std::nullopt;
    };
    if (auto v = env("GLYPHFIELD_DATA_DIR")) return *v;
    if (auto v = env("XDG_DATA_HOME")) return std::filesystem::path(*v) / "glyphfield";
    if (auto v = env("HOME")) return std::filesystem::path(*v) / ".local" / "share" / "glyphfield";
    // With none of these set, the directory is relative to the working directory.
    return std::filesystem::path(".glyphfield");
}

}  // namespace gf
