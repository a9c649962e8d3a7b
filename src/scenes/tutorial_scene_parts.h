#pragma once

#include <array>

#include "tutorial/tutorial.h"
#include "tutorial/tutorial_dialog.h"

namespace gf {

class Board;
class BoosterButton;
class Button;
class CanvasGroup;
class Game;
class GameObjectStackController;
class Highlight;
class Object;
class TutorialBlur;
class TutorialHand;
struct ConfigurationData;

// One booster button of the play screen as the tutorial drives it; the button's object sits in a
// slot of its own, which stands where the button belongs.
struct TutorialBoosterSlot {
    BoosterButton* boosterButton = nullptr;
    Button* button = nullptr;
};

// The tutorial's views in the main scene.
struct TutorialOverlays {
    TutorialBlur* blur = nullptr;
    Highlight* mask = nullptr;
    TutorialDialogParts dialog;  // its button takes the collection colour with the play screen's
    TutorialHand* hand = nullptr;
};

// Builds the tutorial's overlays into the main scene:
//  - the blur and the mask bar inside the board, above its card and below its bars and letters, so
//    the board and the booster bar stay bright while the rest of the play screen dims;
//  - the step dialog in a canvas of its own that goes on the screen stack, fitted to the safe area;
//  - the hand in a canvas above everything.
TutorialOverlays BuildTutorialOverlays(Object& mainCanvas, Board& board, GameObjectStackController& stack,
                                       const ConfigurationData& configurationData);

// The controller over those overlays. The booster buttons (in the booster table's order) get their
// slide-in animator and a canvas group of their own. Tutorial collections not given read here.
Tutorial* BuildTutorial(Object& mainCanvas, const TutorialOverlays& overlays, Game& game, Board& board,
                        CanvasGroup& controls, const ConfigurationData& configurationData,
                        const std::array<TutorialBoosterSlot, kBoosterCount>& boosters,
                        std::shared_ptr<const TutorialCollectionData> onboardingTutorials = nullptr,
                        std::shared_ptr<const TutorialCollectionData> boosterTutorials = nullptr);

}  // namespace gf
