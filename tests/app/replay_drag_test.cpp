/*
 * Runs the real glyphfield binary headless on a recorded pointer replay and checks the scene it
 * dumps as JSON. Dump starts the program through the shell and parses the file it wrote.
 * ObjectsByPath flattens that tree so single objects can be looked up by path. The test walks the
 * tree a second time for the bars, because several of them can share one path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"

namespace gf {
namespace {

using Json = nlohmann::json;

// Walks depth first and stores a copy of each object under its path. When two objects share a path
// the later one overwrites the earlier, so use this only for paths that occur once.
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
    // Each run starts without stored data, so progress left by an earlier run cannot change which
    // screens the replay meets.
    std::filesystem::remove_all(dir.Path() / "data");
    std::string command = (test::BinaryDir() / "glyphfield").string() +
                          " --headless --seed 5 --fixed-dt 0.0166667 --data-dir '" +
                          (dir.Path() / "data").string() + "' --replay '" + replay + "' --dump-scene '" +
                          file.string() + "' --at " + std::to_string(at) + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(file);
    // With exceptions turned off, a missing or malformed dump gives a discarded value instead of
    // throwing here.
    return Json::parse(in, nullptr, false);
}

// Taps the welcome dialog's button, then drags C-A-T of the first level (row 1 of its 6 x 6 grid), as
// the onboarding asks, into the real program: the found word's bar lies over exactly those cells and
// the word fades in the list.
TEST(ReplayedDrag, DrawsTheBarOverTheDraggedCellsAndMarksTheWordFound) {
    test::TempDir dir;
    auto replay = dir.Path() / "cat.jsonl";
    std::ofstream(replay) << R"({"t":1.2,"kind":"down","x":540,"y":809,"id":0}
{"t":1.3,"kind":"up","x":540,"y":809,"id":0}
{"t":1.8,"kind":"down","x":462,"y":1040,"id":0}
{"t":1.9,"kind":"drag","x":560,"y":1045,"id":0}
{"t":2.0,"kind":"drag","x":650,"y":1036,"id":0}
{"t":2.1,"kind":"drag","x":720,"y":1042,"id":0}
{"t":2.2,"kind":"drag","x":780,"y":1039,"id":0}
{"t":2.4,"kind":"up","x":780,"y":1039,"id":0}
)";
    Json dump = Dump(dir, replay.string(), 3.2);
    auto objects = ObjectsByPath(dump);
    const std::string board = "MainCanvas/GameCanvas/Content/BoardArea/BoardContainer/Board/";
    const std::string grid = board + "Grid/";
    auto centre = [&](int x, int y) {
        // Corners 0 and 2 are opposite, so averaging them gives the middle of the letter's
        // rectangle.
        auto& c =
            objects[grid + "Cell " + std::to_string(x) + " " + std::to_string(y) + "/Letter"]["corners"];
        return std::pair<double, double>{(c[0][0].get<double>() + c[2][0].get<double>()) / 2,
                                         (c[0][1].get<double>() + c[2][1].get<double>()) / 2};
    };
    // Checked first, so that a different level or layout fails here and not as a puzzling bar
    // mismatch further down.
    ASSERT_EQ(objects[grid + "Cell 2 1/Letter/Glyph"]["text"]["text"], "C");
    ASSERT_EQ(objects[grid + "Cell 4 1/Letter/Glyph"]["text"]["text"], "T");

    // The tutorial's demonstration of the next word may already draw a bar of its own beside it.
    std::vector<Json> bars;
    std::function<void(const Json&)> collect = [&](const Json& o) {
        if (o["path"] == board + "Highlights/Highlight") bars.push_back(o);
        for (auto& c : o["children"]) collect(c);
    };
    for (auto& scene : dump["scenes"])
        for (auto& o : scene["objects"]) collect(o);
    auto covers = [&](const Json& bar) {
        auto& corners = bar["corners"];
        double left = corners[0][0], bottom = corners[0][1], right = corners[2][0], top = corners[2][1];
        for (auto [x, y] : {centre(2, 1), centre(3, 1), centre(4, 1)})
            if (!(x > left && x < right && y > bottom && y < top)) return false;
        // It ends before the next cell and stays on its row.
        return centre(5, 1).first > right && centre(2, 0).second > top;
    };
    EXPECT_TRUE(std::any_of(bars.begin(), bars.end(), covers)) << bars.size() << " bars";

    auto& list = objects["MainCanvas/GameCanvas/Content/Wordlist/Text"]["text"];
    ASSERT_EQ(list["text"], "CAT DOG COW PIG");
    // Colours are stored per character: 0 to 2 are C, A and T. Only the first seven characters are
    // compared, which leaves out whatever follows the six colour digits.
    for (int i : {0, 1, 2})
        EXPECT_EQ(list["characterColors"][i].get<std::string>().substr(0, 7), "#000000") << i;
    // Index 3 is the space, so 4 is the D of DOG, a word not yet found, which keeps the text's own
    // colour.
    EXPECT_EQ(list["characterColors"][4].get<std::string>(), list["color"].get<std::string>());
}

}  // namespace
}  // namespace gf
