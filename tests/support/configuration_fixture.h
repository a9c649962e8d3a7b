#pragma once

#include <filesystem>

namespace gf::test {

// Writes the packaged configuration record (and its picture lists) into `assetsRoot`/Configuration,
// replacing what is there, with the booster buttons unlocking at the given level indexes.
void WriteConfigurationWithUnlockLevels(const std::filesystem::path& assetsRoot, int wind, int reveal,
                                        int lightning);

}  // namespace gf::test
