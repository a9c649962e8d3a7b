#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gf::layers {

// One `#include "folder/..."` that crosses from one layer to another.
struct IncludeEdge {
    std::string file;  // relative to src/
    int line = 0;
    std::string from, to;  // layers: "board", "engine/core", ...
};

// The layer a path below src/ belongs to: its first folder, or for the engine its first two
// ("engine/ui/text.h" -> "engine/ui"). Empty for a path with no folder.
std::string LayerOf(std::string_view pathBelowSrc);

// The layer order, lowest first; entries of one rank may not include each other.
struct LayerOrder {
    std::vector<std::vector<std::string>> ranks;
    std::optional<int> RankOf(std::string_view layer) const;
};
const LayerOrder& FolderOrder();  // src/ folders (the engine as one)
const LayerOrder& EngineOrder();  // engine subfolders

// Reads every source and header below `srcRoot`. Includes of paths whose first folder is not a
// folder of `srcRoot` (third-party headers in quotes) are left out, as are includes inside one layer.
std::vector<IncludeEdge> ReadIncludeEdges(const std::filesystem::path& srcRoot);

// Reads one file's text; `file` is its path below src/. Exposed so the rules can be tried on
// small made-up sources.
std::vector<IncludeEdge> EdgesOfFile(const std::string& file, std::string_view text,
                                     const std::vector<std::string>& srcFolders);

// One message per edge that goes against the order (up, sideways, engine into the game, or a
// layer that is not in the order at all).
std::vector<std::string> EdgesAgainstOrder(const std::vector<IncludeEdge>& edges);

// A cycle between layers as "a -> b -> a", if there is one.
std::optional<std::string> FindCycle(const std::vector<IncludeEdge>& edges);

}  // namespace gf::layers
