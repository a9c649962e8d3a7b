/*
 * Creates the tutorial's views in the main scene and then the controller that drives them.
 * BuildTutorialOverlays comes first and puts the blur and mask inside the board, the dialog under
 * the screen stack's object and the hand on its own canvas. Its result goes to BuildTutorial,
 * which gathers those views, the game objects, the step collections and the booster buttons into
 * one Refs and moves it into a new Tutorial component.
 */
#include "scenes/tutorial_scene_parts.h"

#include "board/board.h"
#include "board/board_builder.h"
#include "boosters/booster_button.h"
#include "content/configuration_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/game.h"
#include "tutorial/tutorial_collection_data.h"
#include "tutorial/tutorial_dialog.h"
#include "tutorial/tutorial_hand.h"
#include "ui/button_animator.h"
#include "ui/game_object_stack_controller.h"
#include "ui/rounded_image.h"
#include "ui/theme.h"
#include "ui/tutorial_blur.h"

namespace gf {

namespace {

// Over everything, dialogs included: the hand shows where to swipe even while a dialog waits.
constexpr int kHandSortingOrder = 1000;
// Far enough past every edge of any window for a blur that must cover the whole screen.
constexpr float kBlurOverhang = 8000;

}  // namespace

TutorialOverlays BuildTutorialOverlays(Object& mainCanvas, Board& board, GameObjectStackController& stack,
                                       const ConfigurationData& configurationData) {
    TutorialOverlays overlays;
    Object& boardObject = board.GetObject();

    TutorialBlur* blur = BuildTutorialBlur(boardObject, kTheme.colors.tutorialDim);
    RectTransform& blurRect = blur->GetObject().Rect();
    blurRect.Stretch();
    // The offsets are relative to the stretched board rectangle, so the blur reaches 8000 units
    // past each side: over a board 1000 wide it is 17000 wide.
    blurRect.SetOffsetMin({-kBlurOverhang, -kBlurOverhang});
    blurRect.SetOffsetMax({kBlurOverhang, kBlurOverhang});
    blur->GetImage()->SetRaycastTarget(false);  // the board and the awaited button take presses below it
    // Blur at index 0, then the mask at 1: this puts both beneath the board's other children, with
    // the mask just above the blur. Anything later inserted at the front would break that order.
    blur->GetObject().SetSiblingIndex(0);

    // The mask bar shares the bars' space (both layers cover the board) and lies under them.
    Object* maskLayer = boardObject.CreateChild("TutorialMask");
    maskLayer->Rect().Stretch();
    maskLayer->SetSiblingIndex(1);
    Highlight* mask = MakeHighlightTemplate()(*maskLayer);
    mask->GetObject().SetName("MaskBar");
    mask->Initialize({0, 0, 0}, 0, 0, Color::White());

    overlays.dialog = BuildTutorialDialog(stack.GetObject(), stack, configurationData);

    Object* handCanvas = mainCanvas.CreateChild("TutorialHandCanvas");
    handCanvas->Rect().Stretch();
    auto* canvas = handCanvas->AddComponent<Canvas>();
    // The override lets this nested canvas sort by its own order rather than its parent's.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kHandSortingOrder);
    overlays.blur = blur;
    overlays.mask = mask;
    overlays.hand = BuildTutorialHand(*handCanvas);
    return overlays;
}

Tutorial* BuildTutorial(Object& mainCanvas, const TutorialOverlays& overlays, Game& game, Board& board,
                        CanvasGroup& controls, const ConfigurationData& configurationData,
                        const std::array<TutorialBoosterSlot, kBoosterCount>& boosters,
                        std::shared_ptr<const TutorialCollectionData> onboardingTutorials,
                        std::shared_ptr<const TutorialCollectionData> boosterTutorials) {
    Engine& engine = mainCanvas.GetEngine();
    Tutorial::Refs refs;
    // A null collection means it is loaded from resources here; one passed in is used as it is,
    // with no load.
    refs.onboardingTutorials =
        onboardingTutorials
            ? std::move(onboardingTutorials)
            : TutorialCollectionData::Load(engine.GetResources(), TutorialCollectionData::kOnboardingPath);
    refs.boosterTutorials =
        boosterTutorials
            ? std::move(boosterTutorials)
            : TutorialCollectionData::Load(engine.GetResources(), TutorialCollectionData::kBoosterPath);
    refs.tutorialBlur = overlays.blur;
    refs.tutorialDialog = overlays.dialog.dialog;
    refs.tutorialHand = overlays.hand;
    // The board, game, controls and configuration are handed over as plain pointers, so they must
    // outlive the Tutorial.
    refs.board = &board;
    refs.game = &game;
    refs.highlightMask = overlays.mask;
    refs.canvasGroup = &controls;
    refs.configurationData = &configurationData;
    // Captures nothing, so it stays valid after this function returns. Each call makes a new bar
    // under the given parent, in white at 40% opacity.
    refs.outlineTemplate = [](Object& parent) {
        Highlight* outline = MakeHighlightTemplate()(parent);
        outline->GetObject().SetName("TutorialOutline");
        outline->GetImage().SetColor({1, 1, 1, 0.4f});
        return outline;
    };
    for (std::size_t b = 0; b < boosters.size(); ++b) {
        const TutorialBoosterSlot& slot = boosters[b];
        Tutorial::BoosterRefs& booster = refs.boosters[b];
        // An empty slot leaves its entry at the defaults without shifting the others: with slot 1
        // empty, slot 2 still fills refs.boosters[2].
        if (!slot.boosterButton) continue;
        Object& button = slot.boosterButton->GetObject();
        booster.parent = button.Parent();
        booster.button = slot.button;
        booster.boosterButton = slot.boosterButton;
        booster.animator = button.GetComponent<ButtonAnimator>();
        // Added only when the button has none, so an animator already on it is reused.
        if (!booster.animator) booster.animator = button.AddComponent<ButtonAnimator>(false);
        // A button step lets this one button take presses while the play screen's controls are off.
        if (!button.GetComponent<CanvasGroup>()) button.AddComponent<CanvasGroup>();
    }

    Object* tutorialObject = mainCanvas.CreateChild("Tutorial");
    // Comes last because it moves `refs` away, so every field must be set by now. The new object
    // holds the component; the caller gets only a pointer to it.
    return tutorialObject->AddComponent<Tutorial>(std::move(refs));
}

}  // namespace gf
