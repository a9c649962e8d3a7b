#pragma once

#include <optional>
#include <string>
#include <vector>

#include "puzzle.h"

namespace levelgen {

struct CatalogueEntry {
    std::string theme;  // the collection's key, part of its resource paths
    int levelCount = 0;
    std::string color;
    bool packed = false;  // its levels are in Pack_<theme>.txt (level_pack.h), not one file a level
    std::string motif;    // the shapes of its background picture; empty for those of its key
    std::string title;    // the collection's name, as levels made after the packaged ones show it
};

// "Pack_<theme>.txt", the file of a packed collection's levels beside the catalogue.
std::string PackFileName(const std::string& theme);

// The level file and catalogue texts, byte for byte the same for the same input.
std::string WriteLevelJson(const Puzzle& puzzle);
std::string WriteCatalogueJson(const std::vector<CatalogueEntry>& collections);

// Reads a level file; nothing (and a reason in `error`) when the text is not a level file.
std::optional<Puzzle> ReadLevelJson(const std::string& text, std::string* error);
std::optional<std::vector<CatalogueEntry>> ReadCatalogueJson(const std::string& text, std::string* error);

std::string JsonQuote(const std::string& text);

}  // namespace levelgen
