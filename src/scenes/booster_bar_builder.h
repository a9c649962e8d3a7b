#pragma once

#include <vector>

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

// The booster bar of the play screen and the three boosters behind its buttons.
struct BoosterBarParts {
    Object* bar = nullptr;
    CanvasGroup* canvasGroup = nullptr;  // the booster controls
    std::vector<Image*> buttonImages;    // tinted with the collection colour
    BoosterButton* revealButton = nullptr;
    BoosterButton* windButton = nullptr;
    BoosterButton* lightningButton = nullptr;
    Button* revealClick = nullptr;
    Button* windClick = nullptr;
    Button* lightningClick = nullptr;
    RevealBooster* reveal = nullptr;
    WindBooster* wind = nullptr;
    LightningBooster* lightning = nullptr;
};

// The bar with its three round buttons in the bottom band of `gameCanvas`.
BoosterBarParts BuildBoosterBar(Object& gameCanvas, CoinsText* coinsText);

// Adds the boosters to the bar's buttons once the game exists: their effects, the lightning layer
// (under `canvas`), the reveal markers' link to the board, the per-level start and the coin reports.
void AddBoosters(BoosterBarParts& parts, Object& canvas, Game& game, GameObjectStackController& stack,
                 RewardedAdDialogController* rewardedAdDialog, const ConfigurationData& configurationData);

}  // namespace gf
