/*
 * Builds a Configuration folder for a test from the packaged files, changing only the booster
 * unlock levels in the JSON.
 */
#include "support/configuration_fixture.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "support/engine_fixture.h"

namespace gf::test {

void WriteConfigurationWithUnlockLevels(const std::filesystem::path& assetsRoot, int wind, int reveal,
                                        int lightning) {
    const auto folder = assetsRoot / "Configuration";
    // `assetsRoot` must not be the packaged assets folder, because the files copied below would be
    // deleted here first. Clearing also matters for copy_file, which fails if its target exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(AssetsDir() / "Configuration" / "rank_gems.json", folder / "rank_gems.json");
    std::ifstream in(AssetsDir() / "Configuration" / "configuration_data.json");
    auto config = nlohmann::json::parse(in);
    config["booster"] = {{"windLevel", wind}, {"revealLevel", reveal}, {"lightningLevel", lightning}};
    std::ofstream(folder / "configuration_data.json") << config.dump(2);
}

}  // namespace gf::test
