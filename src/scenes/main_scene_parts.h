#pragma once

#include <vector>

namespace gf {

class Analytics;
class Board;
class Game;
class GameObjectStackController;
class Image;
class InAppUpdateBar;
class NotificationsDialog;
class Object;
class PostGameDialog;
class FreeGiftDialog;
class BoosterButton;
class RevealBooster;
class Tutorial;

// What BuildMainScene made that the wiring binds together.
struct MainSceneParts {
    Game* game = nullptr;
    Board* board = nullptr;
    GameObjectStackController* gameObjectStack = nullptr;
    Object* gameCanvas = nullptr;
    InAppUpdateBar* inAppUpdateBar = nullptr;
    Analytics* analytics = nullptr;
    RevealBooster* revealBooster = nullptr;
    NotificationsDialog* notificationsDialog = nullptr;
    Image* notificationsYesButton = nullptr;  // takes the collection colour
    PostGameDialog* postGameDialog = nullptr;
    FreeGiftDialog* freeGiftDialog = nullptr;
    std::vector<BoosterButton*> boosterButtons;  // refreshed when a free gift gives boosters
    Tutorial* tutorial = nullptr;
};

// Binds the seams of the game and the board to the subsystems that serve them
// (scenes/main_scene_wiring.cpp). Runs once, after building and before the scene starts.
void WireMainScene(const MainSceneParts& parts);

}  // namespace gf
