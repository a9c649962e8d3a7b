// The main scene's layout against a reviewed outline of it, so that a misplaced, missing or hidden
// element fails. The outline comes from the scene inspector (the --dump-scene dump), taken after the
// first level's intro on the two-level test catalogue with the test durations, at 1080 x 1920.
//
// After an intended layout change, refresh the outline and review its diff:
//   GLYPHFIELD_UPDATE_GOLDEN=1 build/dev/tests/test_scenes --gtest_filter='MainSceneGolden*'
//   git diff tests/scenes/golden/main_scene.txt
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/scene_dump.h"
#include "game/flow/game_flow_fixture.h"
#include "scenes/main_scene.h"

namespace gf {
namespace {

using Json = nlohmann::json;

// One line per object, depth first, indented by depth: name, "inactive" when it is itself inactive,
// its bottom-left and top-right corners in whole pixels, its components, its sprite and its text.
void Outline(const Json& object, int depth, std::vector<std::string>& lines) {
    std::ostringstream line;
    line << std::string(static_cast<std::size_t>(depth) * 2, ' ') << object["name"].get<std::string>();
    if (!object["active"].get<bool>()) line << " inactive";
    const Json& corners = object["corners"];
    line << " [" << std::lround(corners[0][0].get<double>()) << ' '
         << std::lround(corners[0][1].get<double>()) << ' ' << std::lround(corners[2][0].get<double>()) << ' '
         << std::lround(corners[2][1].get<double>()) << ']';
    for (const Json& component : object["components"]) line << ' ' << component.get<std::string>();
    if (object.contains("image") && !object["image"]["sprite"].get<std::string>().empty())
        line << " sprite=" << object["image"]["sprite"].get<std::string>();
    if (object.contains("text")) line << " text=" << Json(object["text"]["text"]).dump();
    lines.push_back(line.str());
    for (const Json& child : object["children"]) Outline(child, depth + 1, lines);
}

std::vector<std::string> OutlineOfMainScene(Engine& engine) {
    Json dump = Json::parse(app::DumpScene(engine));
    std::vector<std::string> lines;
    for (const Json& scene : dump["scenes"])
        if (scene["name"] != "Persistent")
            for (const Json& object : scene["objects"]) Outline(object, 0, lines);
    return lines;
}

// Equal but for the numbers inside the corner brackets, which may differ by one pixel of rounding.
bool SameLine(const std::string& a, const std::string& b) {
    auto open = a.find('['), close = a.find(']');
    if (open != b.find('[') || close == std::string::npos || b.find(']') == std::string::npos) return a == b;
    if (a.substr(0, open) != b.substr(0, open) || a.substr(close) != b.substr(b.find(']'))) return false;
    std::istringstream na(a.substr(open + 1, close - open - 1)),
        nb(b.substr(open + 1, b.find(']') - open - 1));
    long x = 0, y = 0;
    while (na >> x) {
        if (!(nb >> y) || std::labs(x - y) > 1) return false;
    }
    return !(nb >> y);
}

const std::filesystem::path kGolden = test::SourceDir() / "tests" / "scenes" / "golden" / "main_scene.txt";

using MainSceneGolden = test::GameFlowTest;

std::vector<std::string> ReviewedOutline() {
    std::ifstream in(kGolden);
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    return expected;
}

void ExpectReviewedOutline(const std::vector<std::string>& actual) {
    ASSERT_TRUE(std::filesystem::exists(kGolden))
        << "no outline at " << kGolden << "; see the top of this file to make one";
    std::vector<std::string> expected = ReviewedOutline();
    std::size_t n = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i)
        ASSERT_TRUE(SameLine(actual[i], expected[i]))
            << "line " << i + 1 << " of " << kGolden << "\n  expected: " << expected[i]
            << "\n  actual:   " << actual[i];
    EXPECT_EQ(actual.size(), expected.size()) << "objects added or removed at the end of the outline";
}

TEST_F(MainSceneGolden, OutlineMatchesTheReviewedOne) {
    StartGame();
    std::vector<std::string> actual = OutlineOfMainScene(*engine);

    if (std::getenv("GLYPHFIELD_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(kGolden.parent_path());
        std::ofstream out(kGolden);
        for (const auto& line : actual) out << line << '\n';
        GTEST_SKIP() << "wrote " << kGolden << ": review its diff before committing";
    }
    ExpectReviewedOutline(actual);
}

TEST_F(MainSceneGolden, BuiltInStepsItIsTheSameScene) {
    // As a background load builds it: from the preparation, a part a frame.
    Scene& scene = engine->ActiveScene();
    game = BuildMainSceneInSteps(scene, PrepareMainScene(engine->GetResources(), 0));
    ASSERT_NE(game, nullptr);
    int steps = 0;
    while (scene.HasBuildSteps()) {
        scene.TakeBuildStep()();
        ++steps;
    }
    EXPECT_GE(steps, 2);
    StepSeconds(test::timing::kIntro + 0.25);
    ExpectReviewedOutline(OutlineOfMainScene(*engine));
}

}  // namespace
}  // namespace gf
