#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "rules.h"

namespace levelgen {

struct FileViolation {
    std::string file;
    Violation violation;
};

// Checks the catalogue in `dir` (the folder holding level_collections.json) and every level it
// names against all puzzle rules.
std::vector<FileViolation> CheckLevelFolder(const std::filesystem::path& dir,
                                            const std::vector<std::string>& blocklist,
                                            int* levelsChecked = nullptr);

std::string FormatViolation(const FileViolation& v);

}  // namespace levelgen
