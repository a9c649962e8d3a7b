/*
 * Writes player records into a fresh store, runs the real program on it for one frame, and looks
 * for the expected text in the start line of its log. Each case gets its own temporary directory,
 * so no records carry over.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/store/key_value_store.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

// Returns the first matching line. A missing log or line gives an empty string, which makes the
// caller's search fail with the case's name.
std::string StartLine(const std::filesystem::path& dataDir) {
    std::string command = (test::BinaryDir() / "glyphfield").string() + " --headless --frames 1 --data-dir '" +
                          dataDir.string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dataDir / "glyphfield.log");
    std::string line;
    while (std::getline(in, line))
        if (line.find("Glyphfield starting:") != std::string::npos) return line;
    return "";
}

// The log's start line names where the stored player stands: what support asks first.
TEST(StartLineProgram, NamesTheStoredLevelIndexAndCoins) {
    struct Case {
        const char* what;
        const char* progress;   // stored record, or null for none
        const char* inventory;  // stored record, or null for none
        const char* expected;
    } cases[] = {
        {"a player on level 3 with 250 coins", "{\"levelIndex\":2}", "{\"coins\":250}", ", level index 2, coins 250"},
        {"a new player: the records' defaults", nullptr, nullptr, ", level index 0, coins "},
        {"a corrupt progress record reads as its default", "not json", "{\"coins\":7}", ", level index 0, coins 7"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        {
            // The inner scope destroys the store before the program is started on the same file.
            KeyValueStore store(dir.Path() / "store.db");
            if (c.progress) store.SetString("Pelmora.Glyphfield.PlayerProfileModel", c.progress);
            if (c.inventory) store.SetString("Pelmora.Glyphfield.InventoryPlayerProfileModel", c.inventory);
        }
        const std::string line = StartLine(dir.Path());
        // Only a part of the line is compared. The new player's text stops after "coins ", so that
        // row accepts whatever the default amount is.
        EXPECT_NE(line.find(c.expected), std::string::npos) << c.what << ": " << line;
    }
}

}  // namespace
}  // namespace gf
