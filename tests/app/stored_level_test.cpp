/*
 * Puts a level index into a fresh store, runs the real program on that folder and compares the
 * dumped scene with the level data loaded here from the assets. The expected background and theme
 * come from the same assets, so the test holds when level content changes. The store has to be
 * closed before the program starts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/level.h"
#include "content/level_list.h"
#include "engine/resources/resources.h"
#include "engine/store/key_value_store.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

// The real program, started on a player's stored progress, shows that level's background and title.
TEST(StoredLevelProgram, StartsOnTheStoredLevelWithItsBackgroundAndTitle) {
    Resources resources(test::AssetsDir());
    auto levels = LevelList::Load(resources);
    ASSERT_TRUE(levels);
    const int index = 25;  // a level of the second collection
    // Guards the indexing below, which would read past the end of a shorter list.
    ASSERT_GT(static_cast<int>(levels->size()), index);
    auto level = Level::Load(resources, (*levels)[index].Level());
    ASSERT_TRUE(level);

    test::TempDir dir;
    {
        // The block closes the store before the program opens the same file. The index in the JSON
        // must match the constant above.
        KeyValueStore store(dir.Path() / "store.db");
        store.SetString("Pelmora.Glyphfield.PlayerProfileModel", "{\"levelIndex\":25}");
    }
    auto dump = dir.Path() / "scene.json";
    // The data folder is the temporary folder itself, where store.db was just written.
    std::string command = (test::BinaryDir() / "glyphfield").string() +
                          " --headless --fixed-dt 0.05 --data-dir '" + dir.Path().string() +
                          "' --dump-scene '" + dump.string() + "' --at 1 > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dump);
    auto json = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(json.is_discarded());

    std::map<std::string, nlohmann::json> byPath;
    // Indexes the nested objects by their full path, parents before children.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        byPath[o["path"].get<std::string>()] = o;
        for (auto& c : o["children"]) walk(c);
    };
    for (auto& scene : json["scenes"])
        for (auto& o : scene["objects"]) walk(o);
    ASSERT_TRUE(byPath.count("MainCanvas/Background"));
    EXPECT_EQ(byPath["MainCanvas/Background"]["image"]["sprite"], (*levels)[index].Background());
    ASSERT_TRUE(byPath.count("MainCanvas/GameCanvas/Content/WordlistTitle/Text"));
    EXPECT_EQ(byPath["MainCanvas/GameCanvas/Content/WordlistTitle/Text"]["text"]["text"], level->theme);
}

}  // namespace
}  // namespace gf
