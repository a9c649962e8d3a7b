/*
 * Lets a test set the stock, press boosters in the running main scene and read the results. Stock
 * goes through the profile in the engine's store, which works before the game starts; the button
 * and booster lookups search the active scene on each call, so they need it loaded.
 */
#pragma once

#include <string>

#include "ads/ads_scene_fixture.h"
#include "board/board.h"
#include "boosters/booster_button.h"
#include "boosters/lightning_booster.h"
#include "boosters/reveal_booster.h"
#include "boosters/wind_booster.h"
#include "content/inventory_player_profile.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "game/coins_text.h"

namespace gf::test {

// The main scene on the test catalogue with the boosters, pressed through the pointer like a player.
class BoosterTest : public AdsSceneTest {
protected:
    // Loading first keeps whatever else the profile holds. All four amounts are overwritten, so a
    // 0 clears that stock, and a running button is not told.
    void SetInventory(int coins, int hint, int wind, int lightning) {
        InventoryPlayerProfile inventory(engine->Store());
        inventory.Load();
        inventory.coins = coins;
        inventory.hint = hint;
        inventory.wind = wind;
        inventory.lightning = lightning;
        inventory.Save();
    }
    InventoryPlayerProfile Inventory() {
        InventoryPlayerProfile inventory(engine->Store());
        inventory.Load();
        return inventory;
    }
    Object* ButtonObject(const char* name) {
        // "WindButton" becomes MainCanvas/GameCanvas/BoosterBar/WindButtonSlot/WindButton.
        return engine->ActiveScene().Find(std::string("MainCanvas/GameCanvas/BoosterBar/") + name + "Slot/" +
                                          name);
    }
    BoosterButton* Booster(const char* name) { return ButtonObject(name)->GetComponent<BoosterButton>(); }
    bool Interactable(const char* name) { return ButtonObject(name)->GetComponent<Button>()->Interactable(); }
    RevealBooster* Reveal() { return ButtonObject("RevealButton")->GetComponent<RevealBooster>(); }
    WindBooster* Wind() { return ButtonObject("WindButton")->GetComponent<WindBooster>(); }
    LightningBooster* Lightning() {
        return ButtonObject("LightningButton")->GetComponent<LightningBooster>();
    }
    Board& GetBoard() { return *game->GetRefs().board; }
    // A press and release on the button, then `frames` more frames.
    void Click(const char* name, int frames = 1) {
        // With `frames` at 0 the caller gets control right after the press and can watch the
        // effect frame by frame.
        test::Press(*engine, ButtonObject(name)->Rect().WorldPosition().xy());
        Step(frames);
    }
    bool Spent(const std::string& line) {
        // The whole line must match, and earlier calls count too, so repeated purchases need
        // different amounts to be told apart.
        return std::find(listener.calls.begin(), listener.calls.end(), line) != listener.calls.end();
    }
    // Lets the found word's flight and any running booster finish.
    void Settle() { Step(90); }
};

}  // namespace gf::test
