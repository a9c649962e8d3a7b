#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"

namespace gf {
namespace {

using Json = nlohmann::json;

std::map<std::string, Json> ObjectsByPath(const Json& dump) {
    std::map<std::string, Json> byPath;
    std::function<void(const Json&)> walk = [&](const Json& o) {
        byPath[o["path"].get<std::string>()] = o;
        for (auto& c : o["children"]) walk(c);
    };
    for (auto& scene : dump["scenes"])
        for (auto& o : scene["objects"]) walk(o);
    return byPath;
}

Json Dump(const test::TempDir& dir, const std::string& replay, double at) {
    auto file = dir.Path() / ("scene_" + std::to_string(at) + ".json");
    std::filesystem::remove_all(dir.Path() / "data");
    std::string command = (test::BinaryDir() / "glyphfield").string() +
                          " --headless --seed 5 --fixed-dt 0.0166667 --data-dir '" +
                          (dir.Path() / "data").string() + "' --replay '" + replay + "' --dump-scene '" +
                          file.string() + "' --at " + std::to_string(at) + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(file);
    return Json::parse(in, nullptr, false);
}

// A drag replayed into the real program over D-O-G of the first level (row 3 of its 6 x 6 grid)
// leaves the found word's bar over exactly those cells and fades the word in the list.
TEST(ReplayedDrag, DrawsTheBarOverTheDraggedCellsAndMarksTheWordFound) {
    test::TempDir dir;
    auto replay = dir.Path() / "dog.jsonl";
    std::ofstream(replay) << R"({"t":1.0,"kind":"down","x":140,"y":720,"id":0}
{"t":1.1,"kind":"drag","x":220,"y":725,"id":0}
{"t":1.2,"kind":"drag","x":310,"y":716,"id":0}
{"t":1.3,"kind":"drag","x":400,"y":722,"id":0}
{"t":1.4,"kind":"drag","x":462,"y":719,"id":0}
{"t":1.6,"kind":"up","x":462,"y":719,"id":0}
)";
    auto objects = ObjectsByPath(Dump(dir, replay.string(), 2.4));
    const std::string grid = "MainCanvas/GameCanvas/Content/BoardArea/BoardContainer/Board/Grid/";
    auto centre = [&](int x, int y) {
        auto& c =
            objects[grid + "Cell " + std::to_string(x) + " " + std::to_string(y) + "/Letter"]["corners"];
        return std::pair<double, double>{(c[0][0].get<double>() + c[2][0].get<double>()) / 2,
                                         (c[0][1].get<double>() + c[2][1].get<double>()) / 2};
    };
    ASSERT_EQ(objects[grid + "Cell 0 3/Letter"]["text"]["text"], "D");
    ASSERT_EQ(objects[grid + "Cell 2 3/Letter"]["text"]["text"], "G");

    const std::string bar =
        "MainCanvas/GameCanvas/Content/BoardArea/BoardContainer/Board/Highlights/Highlight";
    ASSERT_TRUE(objects.count(bar));
    auto& corners = objects[bar]["corners"];
    double left = corners[0][0], bottom = corners[0][1], right = corners[2][0], top = corners[2][1];
    for (auto [x, y] : {centre(0, 3), centre(1, 3), centre(2, 3)}) {
        EXPECT_GT(x, left);
        EXPECT_LT(x, right);
        EXPECT_GT(y, bottom);
        EXPECT_LT(y, top);
    }
    auto [cx, cy] = centre(3, 3);
    EXPECT_GT(cx, right) << "the bar ends before the next cell";
    auto [ux, uy] = centre(0, 2);
    EXPECT_GT(uy, top) << "and stays on its row";

    auto& list = objects["MainCanvas/GameCanvas/Content/Wordlist/Text"]["text"];
    ASSERT_EQ(list["text"], "CAT DOG COW PIG");
    for (int i : {4, 5, 6})
        EXPECT_EQ(list["characterColors"][i].get<std::string>().substr(0, 7), "#000000") << i;
    EXPECT_EQ(list["characterColors"][0].get<std::string>(), list["color"].get<std::string>());
}

}  // namespace
}  // namespace gf
