// The tutorial's cards are placed by the packaged steps for a portrait screen; read back from the
// scene inspector's dump, each card the first two levels show must be whole on the screen, clear of
// its edges, at every window shape players use.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "app/scene_dump.h"
#include "content/player_profile.h"
#include "engine/core/object.h"
#include "engine/ui/screen.h"
#include "game/game.h"
#include "scenes/main_scene.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

using Json = nlohmann::json;

struct Box {
    float left, bottom, right, top;
};

// The shown card: the active object named TutorialDialog, at its full size.
const Json* FindCard(const Json& object) {
    if (!object["activeInHierarchy"].get<bool>()) return nullptr;
    if (object["name"] == "TutorialDialog") return &object;
    for (const Json& child : object["children"])
        if (const Json* found = FindCard(child)) return found;
    return nullptr;
}

Box BoxOf(const Json& object) {
    const Json& c = object["corners"];
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 4; ++i) {
        box.left = std::min(box.left, c[i][0].get<float>());
        box.right = std::max(box.right, c[i][0].get<float>());
        box.bottom = std::min(box.bottom, c[i][1].get<float>());
        box.top = std::max(box.top, c[i][1].get<float>());
    }
    return box;
}

struct Case {
    int width, height;
    int levelIndex;  // 0 opens with a card in the middle, 1 with one placed high above the board
};

class TutorialDialogPlacementTest : public test::EngineTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TutorialDialogPlacementTest, TheFirstCardIsWholeOnTheScreen) {
    const Case c = GetParam();
    Screen::Of(*engine).SetSize({static_cast<float>(c.width), static_cast<float>(c.height)});
    PlayerProfile profile(engine->Store());
    profile.levelIndex = c.levelIndex;
    profile.Save();
    Game* game = BuildMainScene(scene());
    ASSERT_FALSE(game->ShowsError());

    // Until a card is shown and has grown in whole.
    auto shown = [&] {
        bool found = false;
        scene().VisitActive([&](Object& object) {
            if (object.Name() == "TutorialDialog" && object.Rect().LocalScale().x >= 1.0f) found = true;
        });
        return found;
    };
    for (int frame = 0; frame < 600 && !shown(); ++frame) Step();
    ASSERT_TRUE(shown()) << "no tutorial card was shown";
    Step();

    Json dump = Json::parse(app::DumpScene(*engine));
    const Json* card = nullptr;
    for (const Json& s : dump["scenes"])
        for (const Json& object : s["objects"])
            if (!card) card = FindCard(object);
    ASSERT_NE(card, nullptr);

    Box box = BoxOf(*card);
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    // Most of the screen edge's margin at the smallest scale (540 wide: 40 units are 20 pixels).
    const float margin = 15;
    EXPECT_GE(box.left, margin);
    EXPECT_GE(box.bottom, margin);
    EXPECT_LE(box.right, w - margin);
    EXPECT_LE(box.top, h - margin);
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_level" +
           std::to_string(info.param.levelIndex);
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, TutorialDialogPlacementTest,
                         ::testing::Values(Case{540, 960, 0}, Case{540, 960, 1}, Case{1080, 1920, 1},
                                           Case{720, 1280, 1}, Case{1080, 2400, 1}, Case{1280, 720, 0},
                                           Case{1280, 720, 1}, Case{1920, 1080, 0}, Case{1920, 1080, 1}),
                         CaseName);

}  // namespace
}  // namespace gf
