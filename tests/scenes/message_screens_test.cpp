#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "content/image_collection_data.h"
#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/systems/engine_systems.h"
#include "game/flow/game_flow_fixture.h"
#include "progression/experience.h"
#include "scenes/content_error_screen.h"
#include "scenes/ending_screen.h"

namespace gf {
namespace {

constexpr const char* kProgressKey = "Pelmora.Glyphfield.PlayerProfileModel";
constexpr const char* kInventoryKey = "Pelmora.Glyphfield.InventoryPlayerProfileModel";

class MessageScreensTest : public test::GameFlowTest {
protected:
    // A new engine (and an empty store) on the same files, for the next case of a table.
    void FreshEngine() {
        game = nullptr;
        engine.reset();
        Engine::Options options;
        options.assetsDirectory = assets.Path();
        options.persistentStore = false;
        engine = std::make_unique<Engine>(options, CreateEngineSystems);
    }
    // The main scene started on the stored records given, run until its first screen settles.
    void StartWith(const std::string& progress, const std::string& inventory) {
        engine->Store().SetString(kProgressKey, progress);
        engine->Store().SetString(kInventoryKey, inventory);
        BuildGame();
        StepSeconds(1.5);
    }
    EndingScreen* Ending() { return game->GetRefs().completedCanvas->GetComponent<EndingScreen>(); }
    std::string TextOf(Text* text) { return text ? text->GetText() : std::string("(none)"); }
};

// Past the last level (two in this catalogue) the ending stands instead of the play screen, with the
// totals the records give; a broken inventory is logged and shows no coins, the rest still shows.
TEST_F(MessageScreensTest, EndingShowsTheStoredTotalsAndFallsBackOnABrokenRecord) {
    struct Case {
        const char* name;
        const char* progress;
        const char* inventory;
        int levels;
        int coins;
        const char* error;  // a fragment of the error logged, or null for none
    };
    const Case cases[] = {
        {"just past the end", R"({"levelIndex":2})", R"({"coins":1234,"hint":1,"wind":0,"lightning":2})", 2, 1234,
         nullptr},
        {"a catalogue that shrank", R"({"levelIndex":31})", R"({"coins":0,"hint":0,"wind":0,"lightning":0})", 31,
         0, nullptr},
        {"inventory cut short", R"({"levelIndex":2})", R"({"coins":)", 2, 0, "InventoryPlayerProfileModel"},
        {"coins of the wrong type", R"({"levelIndex":5})", R"({"coins":"lots","hint":3})", 5, 0,
         "InventoryPlayerProfileModel"},
    };
    auto gems = ImageCollectionData::Load(engine->GetResources());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        LogCapture log;
        StartWith(c.progress, c.inventory);
        ASSERT_FALSE(game->ShowsError());
        EXPECT_FALSE(game->GetRefs().gameCanvas->ActiveSelf());
        ASSERT_TRUE(game->GetRefs().completedCanvas->ActiveSelf());
        EXPECT_FLOAT_EQ(game->GetRefs().completedCanvasGroup->Alpha(), 1);
        EndingScreen* ending = Ending();
        ASSERT_NE(ending, nullptr);
        const auto& refs = ending->GetRefs();
        EXPECT_TRUE(refs.levelsRow->ActiveSelf());
        EXPECT_TRUE(refs.rankRow->ActiveSelf());
        EXPECT_TRUE(refs.xpLevelRow->ActiveSelf());
        int xpLevel = Experience::GetXpLevel(Experience::GetXpPoints(c.levels));
        EXPECT_EQ(TextOf(refs.levelsValue), std::to_string(c.levels));
        EXPECT_EQ(TextOf(refs.xpLevelValue), std::to_string(xpLevel));
        EXPECT_EQ(TextOf(refs.rankValue), Experience::GetTitle(xpLevel));
        EXPECT_EQ(refs.gem->Sprite(), gems->GetSprite(xpLevel));
        EXPECT_EQ(TextOf(refs.coinsValue), std::to_string(c.coins));
        bool recordError = false;
        for (const std::string& line : log.Errors())
            recordError = recordError || line.find("Stored record") != std::string::npos;
        EXPECT_EQ(recordError, c.error != nullptr);
        if (c.error) {
            EXPECT_TRUE(log.Contains(c.error));
        }
        // The last collection's background stands behind the card.
        EXPECT_EQ(game->GetRefs().backgroundImage->Sprite(), game->GetLevelData().back().Background());
        // Showing the ending stores no progress of its own.
        EXPECT_EQ(engine->Store().GetString(kProgressKey).value_or(""), c.progress);
    }
}

TEST_F(MessageScreensTest, EndingQuitButtonAsksTheProgramToQuitAndKeepsTheRecords) {
    StartWith(R"({"levelIndex":2})", R"({"coins":75,"hint":0,"wind":0,"lightning":0})");
    ASSERT_TRUE(game->GetRefs().completedCanvas->ActiveSelf());
    Button* quit = Ending()->GetRefs().quitButton;
    ASSERT_NE(quit, nullptr);
    // Pressed through the event system, where a player's tap goes.
    auto& events = EventSystem::Of(*engine);
    Vec2 at = quit->GetObject().Rect().WorldPosition().xy();
    events.QueuePointer(PointerEventKind::Down, 0, at);
    Step();
    EXPECT_FALSE(engine->QuitRequested());
    events.QueuePointer(PointerEventKind::Up, 0, at);
    Step();
    EXPECT_TRUE(engine->QuitRequested());
    EXPECT_EQ(engine->Store().GetString(kProgressKey).value_or(""), R"({"levelIndex":2})");
    EXPECT_EQ(engine->Store().GetString(kInventoryKey).value_or(""),
              R"({"coins":75,"hint":0,"wind":0,"lightning":0})");
}

// The ending's card is taller than a landscape window: it shrinks to fit every window shape, after a
// resize too, and is never stretched beyond its own size.
TEST_F(MessageScreensTest, EndingCardFitsEveryWindowShape) {
    StartWith(R"({"levelIndex":2})", R"({"coins":5,"hint":0,"wind":0,"lightning":0})");
    Object* card = game->GetRefs().completedCanvas->Find("Card");
    ASSERT_NE(card, nullptr);
    for (Vec2 size : {Vec2{540, 960}, Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{1080, 2400}, Vec2{720, 1280}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Screen::Of(*engine).SetSize(size);
        Step(3);
        auto corners = card->Rect().GetWorldCorners();
        for (const Vec3& c : corners) {
            EXPECT_GE(c.x, 0);
            EXPECT_LE(c.x, size.x);
            EXPECT_GE(c.y, 0);
            EXPECT_LE(c.y, size.y);
        }
        // Still large enough to read: at least half the window's shorter side across.
        EXPECT_GE(corners[2].x - corners[0].x, std::min(size.x, size.y) * 0.5f);
        EXPECT_LE(card->Rect().LocalScale().x, 1.0f);
    }
}

// A broken level file: the player reads what happened in plain words with a way out; which file and
// why is in the log only.
TEST_F(MessageScreensTest, ContentErrorTellsThePlayerPlainlyAndLogsTheDetails) {
    struct Case {
        const char* name;
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {"catalogue cut short", "LevelCollections/level_collections.json", R"({"levelCollections": [ {"theme": )"},
        {"level without words", "LevelCollections/Level_Test_1.json", R"({"words":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        std::ifstream original(assets.Path() / c.file);
        std::string kept((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
        Write(c.file, c.text);
        LogCapture log;
        BuildGame();
        Step(2);
        ASSERT_TRUE(game->ShowsError());
        Object* screen = game->GetRefs().errorScreen;
        ASSERT_TRUE(screen->ActiveSelf());
        EXPECT_FALSE(game->GetRefs().gameCanvas->ActiveSelf());
        auto* errorScreen = screen->GetComponent<ContentErrorScreen>();
        ASSERT_NE(errorScreen, nullptr);
        std::string shown;
        for (const char* part : {"Card/Title", "Card/Body", "Card/TryAgain/Label", "Card/Quit/Label"}) {
            Object* o = screen->Find(part);
            ASSERT_NE(o, nullptr) << part;
            shown += o->GetComponent<Text>()->GetText() + "\n";
        }
        EXPECT_NE(shown.find(ContentErrorScreen::kTitle), std::string::npos) << shown;
        EXPECT_NE(shown.find("Try again"), std::string::npos) << shown;
        EXPECT_NE(shown.find("Quit"), std::string::npos) << shown;
        std::string stem = std::filesystem::path(c.file).replace_extension().string();
        for (const std::string& detail : {stem, std::string("JSON"), std::string(".json")})
            EXPECT_EQ(shown.find(detail), std::string::npos) << detail << " shown to the player: " << shown;
        EXPECT_TRUE(log.Contains(stem)) << "the log names the file";
        ASSERT_FALSE(log.Errors().empty());

        errorScreen->GetRefs().quitButton->Press();
        EXPECT_TRUE(engine->QuitRequested());
        Write(c.file, kept);
    }
}

}  // namespace
}  // namespace gf
