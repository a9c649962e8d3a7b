// A level's effects end with it: nothing of the last word's flight, its sparkles, the outro's burst
// or the level-complete dialog's gem sparkles and flying coins may still be about once the next
// level has begun.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scene_dump.h"
#include "game/flow/game_flow_fixture.h"

namespace gf {
namespace {

using Json = nlohmann::json;

// Paths of the objects that belong to a level's effects: sparkles wherever they are, and whatever
// is left in the layers made for short-lived copies.
void CollectEffects(const Json& object, bool inEffectLayer, std::vector<std::string>& out) {
    std::string name = object["name"].get<std::string>();
    if (inEffectLayer || name.find("Sparkle") != std::string::npos || name == "FlyingCoin")
        out.push_back(object["path"].get<std::string>());
    bool layer = name == "Overlay" || name == "FoundWordLayer";
    for (const Json& child : object["children"]) CollectEffects(child, inEffectLayer || layer, out);
}

std::vector<std::string> EffectsAlive(Engine& engine) {
    Json dump = Json::parse(app::DumpScene(engine));
    std::vector<std::string> effects;
    for (const Json& scene : dump["scenes"])
        for (const Json& object : scene["objects"])
            for (const Json& child : object["children"])
                // The play screen's and the level-complete dialog's (whose gem sparkles and coins
                // belong to the level it rewarded); other screens' pictures are their own.
                if (child["name"] == "GameCanvas" || child["name"] == "PostGameDialogCanvas")
                    CollectEffects(child, false, effects);
    return effects;
}

using LevelEffectsTest = test::GameFlowTest;

TEST_F(LevelEffectsTest, NoEffectOfALevelOutlivesTheStartOfTheNext) {
    StartGame();
    // The first level ends without a level-up; the second crosses XP level 1, so its dialog also
    // shakes and flashes the gem and flies coins to the counter.
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        DragCells({0, 0}, {2, 0});
        DragCells({1, 1}, {1, 3});
        // The last word lands while the outro begins: its flight and sparkles run into the level's end.
        DragCells({0, 2}, {2, 2});
        const std::string next = "start " + std::to_string(level + 1);
        ASSERT_TRUE(StepUntil(
            [&] {
                return std::find(listener.calls.begin(), listener.calls.end(), next) != listener.calls.end();
            },
            30));
        StepSeconds(0.1);
        EXPECT_EQ(EffectsAlive(*engine), std::vector<std::string>{});
        StepSeconds(test::timing::kIntro + 0.25);
    }
}

}  // namespace
}  // namespace gf
