#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "content/booster_table.h"

namespace gf {

class Board;
class BoosterButton;
class Button;
class CanvasGroup;
class CoinsText;
class Game;
class GameObjectStackController;
class Image;
class LightningBooster;
class Object;
class RevealBooster;
class RewardedAdDialogController;
class WindBooster;
class Wordlist;
struct ConfigurationData;

// One round button of the booster bar.
struct BoosterBarButton {
    BoosterButton* booster = nullptr;  // its price, count and glow
    Button* click = nullptr;           // what the player presses
    Image* circle = nullptr;           // tinted with the collection colour
};

// The booster bar of the play screen and the boosters behind its buttons.
struct BoosterBarParts {
    Object* bar = nullptr;
    CanvasGroup* canvasGroup = nullptr;                  // the booster controls
    std::vector<Image*> buttonImages;                    // tinted with the collection colour
    std::array<BoosterBarButton, kBoosterCount> buttons;  // in the booster table's order
    RevealBooster* reveal = nullptr;
    WindBooster* wind = nullptr;
    LightningBooster* lightning = nullptr;

    // The button of the booster with item id `itemId`, which must be a row of the booster table.
    const BoosterBarButton& ButtonOf(std::string_view itemId) const;
};

// The bar with one round button per booster in the bottom band of `gameCanvas`, left to right in
// the booster table's order.
BoosterBarParts BuildBoosterBar(Object& gameCanvas, CoinsText* coinsText);

// Adds the boosters to the bar's buttons once the game exists: their effects, the lightning layer
// (under `canvas`), the reveal markers' link to the board, the per-level start and the coin reports.
void AddBoosters(BoosterBarParts& parts, Object& canvas, Game& game, GameObjectStackController& stack,
                 RewardedAdDialogController* rewardedAdDialog, const ConfigurationData& configurationData);

}  // namespace gf
