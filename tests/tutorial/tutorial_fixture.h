/*
 * Sets up the main scene for tests of the tutorial controller, from JSON records to simulated
 * taps. TextStep, WordStep and ButtonStep build single steps, Collection joins them, and
 * SetTutorials, SetUnlockLevels and StoreLevel put the records, the configuration and the saved
 * level in place. Those three come before Start, which builds the game and then looks up the
 * tutorial. The accessors and WaitForDialog follow the pointers that Start fills in, so they need
 * a Start that found a tutorial.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "boosters/booster_button.h"
#include "content/inventory_player_profile.h"
#include "engine/core/scene.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/game_flow_fixture.h"
#include "game/selected_values.h"
#include "game/tutorial_listener.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_dialog.h"
#include "tutorial/tutorial_hand.h"
#include "ui/game_object_stack_controller.h"
#include "ui/tutorial_blur.h"

namespace gf::test {

struct RecordingTutorialListener : ITutorialListener {
    std::vector<std::string> calls;
    void TutorialBegin() override { calls.push_back("begin"); }
    void TutorialComplete() override { calls.push_back("complete"); }
};

// The main scene on the small two-level catalogue of GameFlowTest, with tutorial records and booster
// unlock levels of each test's own. Steps are written as compact JSON objects.
class TutorialTest : public GameFlowTest {
protected:
    static std::string TextStep(const std::string& text, const std::string& button) {
        return nlohmann::json{{"_text", text},
                              {"_buttonText", button},
                              {"_position", {{"x", 0}, {"y", 300}}},
                              {"_size", {{"x", 800}, {"y", 300}}}}
            .dump();
    }
    static std::string WordStep(const std::string& word, const std::string& text = "Find it") {
        return nlohmann::json{{"_word", word},
                              {"_text", text},
                              {"_position", {{"x", 0}, {"y", 500}}},
                              {"_size", {{"x", 800}, {"y", 200}}}}
            .dump();
    }
    static std::string ButtonStep(const std::string& booster) {
        return nlohmann::json{{"_button", booster},
                              {"_text", "Tap it"},
                              {"_position", {{"x", 0}, {"y", 500}}},
                              {"_size", {{"x", 800}, {"y", 200}}}}
            .dump();
    }
    // {"key": [step, ...], ...} in the order given.
    static std::string Collection(
        const std::vector<std::pair<std::string, std::vector<std::string>>>& pairs) {
        // The pair {"0", {A, B}} becomes {"_data":[{"key":"0","value":{"_steps":[A,B]}}]}, and no
        // pairs give {"_data":[]}. Keys and steps are pasted in as they are: a step must already
        // be JSON, and a key must need no escaping.
        std::string data;
        for (const auto& [key, steps] : pairs) {
            // Appended piece by piece: GCC 12 at -O2 warns falsely (-Wrestrict) on "literal" + string.
            std::string list;
            for (const auto& s : steps) {
                if (!list.empty()) list += ',';
                list += s;
            }
            if (!data.empty()) data += ',';
            data += R"({"key":")";
            data += key;
            data += R"(","value":{"_steps":[)";
            data += list;
            data += "]}}";
        }
        return R"({"_data":[)" + data + "]}";
    }
    // Both files are written on each call, so leaving out the second argument sets an empty
    // booster list.
    void SetTutorials(const std::string& onboarding, const std::string& boosters = R"({"_data":[]})") {
        Write("Tutorials/onboarding_tutorials.json", onboarding);
        Write("Tutorials/booster_tutorials.json", boosters);
    }
    // A booster is on screen from its unlock index on: with 0, 5, 5 the level at index 0 shows
    // wind alone.
    void SetUnlockLevels(int wind, int reveal, int lightning) {
        WriteTestConfiguration(assets.Path(), BoosterUnlocks{wind, reveal, lightning});
    }
    void StoreLevel(int index) {
        engine->Store().SetString("Pelmora.Glyphfield.PlayerProfileModel",
                                  "{\"levelIndex\":" + std::to_string(index) + "}");
    }
    Game* Start() {
        BuildGame();
        tutorial = FindTutorial();
        // Added after BuildGame, so calls made while the scene is being built are not recorded.
        // The pointer stays null when no active object has a Tutorial.
        if (tutorial) tutorial->AddListener(&tutorialListener);
        return game;
    }
    Tutorial* FindTutorial() {
        Tutorial* found = nullptr;
        engine->ActiveScene().VisitActive([&](Object& o) {
            if (!found) found = o.GetComponent<Tutorial>();
        });
        return found;
    }
    TutorialDialog& Dialog() { return *tutorial->GetRefs().tutorialDialog; }
    TutorialHand& Hand() { return *tutorial->GetRefs().tutorialHand; }
    Board& GetBoard() { return *game->GetRefs().board; }
    CanvasGroup& Controls() { return *game->GetRefs().canvasGroup; }
    // The parts of the booster with item id `itemId`.
    const Tutorial::BoosterRefs& BoosterOf(std::string_view itemId) {
        // Takes the inventory's item id, which for the reveal booster is hint, whereas ButtonStep
        // takes reveal. The lookup is dereferenced directly, so the id must be a known one.
        return tutorial->GetRefs().boosters[BoosterIndex(*BoosterOfItem(itemId))];
    }
    // Steps until the dialog has scaled in (or `seconds` pass); true when it has.
    bool WaitForDialog(double seconds = 5) {
        return StepUntil([&] { return Dialog().IsShown() && Dialog().Rect().LocalScale().x > 0.999f; },
                         seconds);
    }
    // A press and release on the middle of `rect`, through the event system.
    void Tap(const RectTransform& rect) {
        // Corners 0 and 2 are opposite, so their mean is the centre: (100, 200) and (300, 260)
        // give (200, 230). It is taken once, so wait for a button that is still sliding in before
        // tapping it.
        auto c = rect.GetWorldCorners();
        Vec2 centre = ((c[0] + c[2]) * 0.5f).xy();
        auto& events = EventSystem::Of(*engine);
        events.QueuePointer(PointerEventKind::Down, 0, centre);
        // Press and release are handled in separate frames, as with a real tap.
        Step();
        events.QueuePointer(PointerEventKind::Up, 0, centre);
        Step();
    }
    void TapDialogButton() { Tap(Dialog().GetRefs().button->Rect()); }
    InventoryPlayerProfile Inventory() {
        // Each call loads the store anew into a separate object, so changes to the result reach
        // the store only through its own Save.
        InventoryPlayerProfile inventory(engine->Store());
        inventory.Load();
        return inventory;
    }

    Tutorial* tutorial = nullptr;
    RecordingTutorialListener tutorialListener;
};

}  // namespace gf::test
