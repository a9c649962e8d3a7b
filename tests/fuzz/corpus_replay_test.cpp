#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

// Every fuzz target runs over its checked-in seeds and every crash input found so far, with the
// normal compiler: a fault the fuzzer once found cannot come back unnoticed.
TEST(FuzzCorpus, EveryTargetTakesItsSeedsAndPastCrashInputs) {
    const fs::path root = test::SourceDir() / "tests" / "fuzz";
    for (const auto& target : fuzz::Targets()) {
        auto seeds = FilesIn(root / "corpus" / target.name);
        EXPECT_FALSE(seeds.empty()) << target.name << " has no seeds";
        auto crashes = FilesIn(root / "crashes" / target.name);
        seeds.insert(seeds.end(), crashes.begin(), crashes.end());
        for (const auto& file : seeds) {
            std::ifstream in(file, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            SCOPED_TRACE(file.string());
            target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        }
    }
}

}  // namespace
}  // namespace gf
