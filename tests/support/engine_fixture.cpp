/*
 * Gives a test its own scratch folder and its own engine.
 */
#include "support/engine_fixture.h"
#include "engine/systems/engine_systems.h"

#include <unistd.h>
#include <atomic>
#include <random>

namespace gf::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The process id separates parallel runs, the counter separates folders within one process,
    // and the random number guards against leftovers.
    _path = std::filesystem::temp_directory_path() / ("glyphfield-test-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::unique_ptr<Engine> MakeTestEngine(std::uint64_t seed) {
    Engine::Options options;
    options.assetsDirectory = AssetsDir();
    options.seed = seed;
    options.persistentStore = false;
    return std::make_unique<Engine>(options, CreateEngineSystems);
}

}  // namespace gf::test
