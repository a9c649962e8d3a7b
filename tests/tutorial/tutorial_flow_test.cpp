// The tutorial controller in the main scene, driven through the real pointer input.
#include "tutorial/tutorial_fixture.h"

#include "engine/log/log.h"
#include "engine/systems/engine_systems.h"
#include "engine/ui/canvas.h"

#include <fstream>
#include <sstream>

namespace gf {
namespace {

using test::TutorialTest;

bool MaskHasSize(const Tutorial& t) {
    Vec2 size = t.HighlightMask()->Size();
    return size.x > 0 && size.y > 0;
}

// Grid of the fixture's levels (x column, y row from the top):
//   C A T X Y / O D E F G / T O T H I / Q G S J K / C A T P R, words CAT, DOG, TOT.
TEST_F(TutorialTest, FirstOnboardingLevelPlayedStepByStepThroughThePointer) {
    SetUnlockLevels(0, 5, 5);
    SetTutorials(Collection({{"0",
                              {TextStep("Hi", "Go"), WordStep("CAT", "Find <color=#{0}>CAT</color>"),
                               ButtonStep("wind"), WordStep("DOG")}},
                             {"1", {TextStep("Bye", "OK")}}}));
    Start();
    ASSERT_TRUE(tutorial);
    // Prepared while the intro plays: the board and the controls are off.
    Step();
    EXPECT_TRUE(tutorial->IsRunning());
    EXPECT_FALSE(GetBoard().InputEnabled());
    EXPECT_FALSE(Controls().Interactable());

    // Text step: a dialog with a button, nothing else takes input.
    ASSERT_TRUE(WaitForDialog());
    EXPECT_TRUE(tutorial->GetRefs().tutorialBlur->IsShowing());
    EXPECT_EQ(tutorialListener.calls, (std::vector<std::string>{"begin"}));
    EXPECT_FALSE(GetBoard().InputEnabled());
    DragCells({0, 0}, {2, 0});  // refused: nothing is found behind the dialog
    EXPECT_TRUE(listener.moves.empty());
    TapDialogButton();

    // Word step: the mask over CAT, the hand demonstrating it, the board open once the dialog is in.
    ASSERT_TRUE(WaitForDialog());
    ASSERT_NE(tutorial->CurrentStep(), nullptr);
    EXPECT_EQ(tutorial->CurrentStep()->_word, "CAT");
    EXPECT_EQ(Dialog().GetRefs().text->GetText(), "Find <color=#" + tutorial->ColorHex() + ">CAT</color>");
    EXPECT_TRUE(GetBoard().InputEnabled());
    EXPECT_TRUE(MaskHasSize(*tutorial));
    EXPECT_EQ(GetBoard().MaskedCoordinates().size(), 3u);
    StepUntil([&] { return game->CurrentSelectedValues() != nullptr; }, 1);
    EXPECT_TRUE(Hand().IsVisible());
    ASSERT_NE(game->CurrentSelectedValues(), nullptr) << "the hand's demonstration shows its letters";
    Object* outline = game->CurrentSelectedValues()->GetObject().Find("TutorialOutline");
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->Rect().OffsetMin(), Vec2(-48, -16));
    EXPECT_EQ(outline->Rect().OffsetMax(), Vec2(48, 16));

    // A press outside the mask is refused: the hand goes on.
    auto& events = EventSystem::Of(*engine);
    events.QueuePointer(PointerEventKind::Down, 0, CellScreen({4, 4}));
    Step();
    events.QueuePointer(PointerEventKind::Up, 0, CellScreen({4, 4}));
    Step();
    EXPECT_TRUE(Hand().IsVisible());
    EXPECT_FALSE(GetBoard().Inputting());

    // A wrong word along the mask: the press stops the hand, the release restarts it.
    Object& bars = GetBoard().HighlightsRectTransform().GetObject();
    EXPECT_EQ(bars.ChildCount(), 1u) << "the demonstration's bar";
    events.QueuePointer(PointerEventKind::Down, 0, CellScreen({0, 0}));
    Step();
    EXPECT_FALSE(Hand().IsVisible());
    EXPECT_EQ(bars.ChildCount(), 1u) << "the player's bar in place of the demonstration's";
    events.QueuePointer(PointerEventKind::Drag, 0, CellScreen({1, 0}));
    Step();
    events.QueuePointer(PointerEventKind::Up, 0, CellScreen({1, 0}));
    Step();
    ASSERT_EQ(listener.moves.size(), 1u);
    EXPECT_FALSE(listener.moves[0].correct);
    EXPECT_TRUE(Hand().IsVisible());
    EXPECT_EQ(tutorial->CurrentStep()->_word, "CAT");

    // The word: found, and the button step follows with the old mask kept.
    DragCells({0, 0}, {2, 0});
    EXPECT_TRUE(game->GetWord("CAT")->Found);
    EXPECT_FALSE(Hand().IsVisible());
    ASSERT_TRUE(StepUntil([&] { return tutorial->AwaitedBooster() != nullptr; }));
    ASSERT_TRUE(WaitForDialog());
    const Tutorial::BoosterRefs& wind = BoosterOf("wind");
    EXPECT_EQ(tutorial->AwaitedBooster(), &wind);
    EXPECT_TRUE(wind.boosterButton->GetRefs().highlightImage->GetObject().ActiveSelf());
    EXPECT_TRUE(wind.button->IsInteractable());
    EXPECT_FALSE(Controls().Interactable());
    EXPECT_FALSE(BoosterOf("hint").parent->ActiveSelf()) << "reveal unlocks at level 5";
    EXPECT_EQ(GetBoard().MaskedCoordinates().size(), 3u);
    EXPECT_TRUE(MaskHasSize(*tutorial));

    Tap(wind.button->Rect());
    EXPECT_EQ(tutorial->AwaitedBooster(), nullptr);
    EXPECT_FALSE(wind.button->IsInteractable()) << "back under the play screen's controls";

    ASSERT_TRUE(
        StepUntil([&] { return tutorial->CurrentStep() && tutorial->CurrentStep()->_word == "DOG"; }));
    ASSERT_TRUE(WaitForDialog());
    EXPECT_EQ(GetBoard().MaskedCoordinates().front(), GetBoard().FlipY({1, 1}));
    DragCells({1, 1}, {1, 3});
    EXPECT_TRUE(game->GetWord("DOG")->Found);

    // The last step done: the blur fades out, then everything is the player's again.
    ASSERT_TRUE(StepUntil([&] { return !tutorial->IsRunning(); }));
    EXPECT_TRUE(GetBoard().InputEnabled());
    EXPECT_TRUE(Controls().Interactable());
    EXPECT_FALSE(MaskHasSize(*tutorial));
    EXPECT_TRUE(GetBoard().MaskedCoordinates().empty());
    EXPECT_FALSE(tutorial->GetRefs().tutorialBlur->GetObject().ActiveSelf());
    EXPECT_EQ(tutorialListener.calls, (std::vector<std::string>{"begin"}));

    // The last word, then the last onboarding level: its end is reported once its step is done.
    DragCells({0, 2}, {2, 2});
    ASSERT_TRUE(StepUntil([&] { return game->CurrentLevel().theme == "Level 2"; }));
    ASSERT_TRUE(WaitForDialog());
    TapDialogButton();
    ASSERT_TRUE(StepUntil([&] { return !tutorial->IsRunning(); }));
    EXPECT_EQ(tutorialListener.calls, (std::vector<std::string>{"begin", "complete"}));
}

TEST_F(TutorialTest, FindingTheLastWordInAWordStepKeepsInputOffAndEndsTheLevelWithoutLeftovers) {
    SetTutorials(
        Collection({{"0", {WordStep("CAT"), WordStep("DOG"), WordStep("TOT"), TextStep("More", "OK")}},
                    {"1", {TextStep("Two", "OK")}}}));
    Start();
    for (auto [from, to] :
         {std::pair<CoordinatesInt, CoordinatesInt>{{0, 0}, {2, 0}}, {{1, 1}, {1, 3}}, {{0, 2}, {2, 2}}}) {
        ASSERT_TRUE(WaitForDialog());
        ASSERT_TRUE(StepUntil([&] { return GetBoard().InputEnabled(); }));
        DragCells(from, to);
    }
    EXPECT_TRUE(game->IsCompleted());
    // The word's animation ends and the text step comes up, but the level is over.
    ASSERT_TRUE(StepUntil([&] { return tutorial->CurrentStep() && tutorial->CurrentStep()->IsTextStep(); }));
    EXPECT_FALSE(GetBoard().InputEnabled());
    EXPECT_FALSE(Controls().Interactable());

    // The game ends the level: the open dialog closes with the cut-short tutorial.
    ASSERT_TRUE(StepUntil([&] { return game->CurrentLevel().theme == "Level 2"; }));
    EXPECT_EQ(tutorial->LevelIndex(), 1);
    ASSERT_TRUE(WaitForDialog());
    EXPECT_EQ(Dialog().GetRefs().text->GetText(), "Two");
    // The play screen and the new dialog only.
    EXPECT_EQ(game->GetRefs().gameObjectStack->Count(), 2u) << "the cut-short dialog left the stack";
}

// With the packaged timings the next step comes within half a second of the found word's release:
// its dim and card start to show, so the player is never left without a guide.
TEST_F(TutorialTest, TheNextStepFollowsAFoundWordWithinHalfASecond) {
    SetTutorials(Collection({{"0", {WordStep("CAT"), WordStep("DOG")}}}));
    std::ifstream packaged(test::SourceDir() / "assets/Configuration/configuration_data.json");
    std::stringstream record;
    record << packaged.rdbuf();
    Write("Configuration/configuration_data.json", record.str());
    Start();
    ASSERT_TRUE(WaitForDialog());
    ASSERT_TRUE(StepUntil([&] { return GetBoard().InputEnabled(); }));
    DragCells({0, 0}, {2, 0});  // released in the last of its frames
    const double released = engine->GetTime().UnscaledTime();
    ASSERT_TRUE(StepUntil(
        [&] {
            return tutorial->CurrentStep() && tutorial->CurrentStep()->_word == "DOG" && Dialog().IsShown() &&
                   Dialog().Rect().LocalScale().x > 0;
        },
        3));
    EXPECT_LE(engine->GetTime().UnscaledTime() - released, 0.5) << "seconds without a guide";
}

// After a word step the board takes input again; the text step's dialog then keeps presses to itself.
TEST_F(TutorialTest, ADialogWithAButtonTakesThePressesBesideItToo) {
    SetTutorials(Collection({{"0", {WordStep("CAT"), TextStep("Now the rest", "OK")}}}));
    Start();
    ASSERT_TRUE(WaitForDialog());
    ASSERT_TRUE(StepUntil([&] { return GetBoard().InputEnabled(); }));
    DragCells({0, 0}, {2, 0});
    ASSERT_TRUE(StepUntil([&] { return tutorial->CurrentStep() && tutorial->CurrentStep()->IsTextStep(); }));
    ASSERT_TRUE(WaitForDialog());
    EXPECT_TRUE(GetBoard().InputEnabled());
    DragCells({1, 1}, {1, 3});
    EXPECT_FALSE(game->GetWord("DOG")->Found);
    EXPECT_EQ(tutorial->StepIndex(), 1);
    TapDialogButton();
    ASSERT_TRUE(StepUntil([&] { return !tutorial->IsRunning(); }));
    DragCells({1, 1}, {1, 3});
    EXPECT_TRUE(game->GetWord("DOG")->Found);
}

TEST_F(TutorialTest, AStepListWithNoStepsBeginsAndCompletesAtOnce) {
    SetTutorials(Collection({{"0", {}}}));
    Start();
    auto* blur = tutorial->GetRefs().tutorialBlur;
    ASSERT_TRUE(StepUntil([&] { return blur->IsShowing(); }));
    ASSERT_TRUE(StepUntil([&] { return !tutorialListener.calls.empty(); }, 1));
    EXPECT_EQ(tutorialListener.calls, (std::vector<std::string>{"begin", "complete"}));
    EXPECT_FALSE(blur->IsShowing());
    ASSERT_TRUE(StepUntil([&] { return !tutorial->IsRunning(); }, 0.5));
    EXPECT_FALSE(blur->GetObject().ActiveSelf());
    EXPECT_TRUE(GetBoard().InputEnabled());
    EXPECT_FALSE(Dialog().IsShown());
}

TEST_F(TutorialTest, StepsThatCannotBePlayedAreLoggedAndSkipped) {
    SetUnlockLevels(4, 4, 4);
    SetTutorials(Collection({{"0",
                              {WordStep("COW"), ButtonStep("hint"), ButtonStep("wind"),
                               TextStep("No way out", ""), TextStep("Last", "OK")}}}));
    LogCapture log;
    Start();
    ASSERT_TRUE(WaitForDialog());
    EXPECT_EQ(tutorial->StepIndex(), 4);
    EXPECT_EQ(Dialog().GetRefs().text->GetText(), "Last");
    for (const char* line : {
             "Tutorial: onboarding tutorial \"0\" step 0: the word \"COW\" is not a word of the level",
             "Tutorial: onboarding tutorial \"0\" step 1: the button \"hint\" names no booster",
             "Tutorial: onboarding tutorial \"0\" step 2: the wind button is not on the screen yet",
             "Tutorial: onboarding tutorial \"0\" step 3: a text step has no button text",
         })
        EXPECT_TRUE(log.Contains(line)) << line;
    TapDialogButton();
    ASSERT_TRUE(StepUntil([&] { return !tutorial->IsRunning(); }));
    EXPECT_TRUE(GetBoard().InputEnabled());
}

// On a level without onboarding: which booster unlocks, its stock, its tutorial, the buttons shown.
TEST_F(TutorialTest, UnlockLevelsRaiseTheStockOnceAndRunOnlyTheFirstBoostersTutorial) {
    struct Case {
        const char* name;
        int wind, reveal, lightning;
        bool onboardingOnLevel;  // level 1 has an onboarding tutorial too
        int storedWind, storedHint, storedLightning;
        int wind1, hint1, lightning1;  // stock after level 1 is built
        const char* runs;              // the first step's text, or null: no tutorial
    };
    const Case cases[] = {
        {"wind before reveal", 1, 1, 9, false, 0, 0, 0, 2, 0, 0, "wind"},
        {"a higher stock is kept", 9, 1, 9, false, 0, 5, 0, 0, 5, 0, "reveal"},
        {"no tutorial, stock raised", 9, 9, 1, false, 0, 0, 0, 0, 0, 2, nullptr},
        {"onboarding wins", 1, 9, 9, true, 0, 0, 0, 0, 0, 0, "onboarding"},
        {"no unlock at this level", 0, 0, 9, false, 1, 1, 0, 1, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();
        Engine::Options options;
        options.assetsDirectory = assets.Path();
        options.persistentStore = false;
        engine = std::make_unique<Engine>(options, CreateEngineSystems);
        remoteConfig.SetWindBoosterInitialQuantity(2);
        remoteConfig.SetRevealBoosterInitialQuantity(2);
        remoteConfig.SetLightningBoosterInitialQuantity(2);
        SetUnlockLevels(c.wind, c.reveal, c.lightning);
        std::vector<std::pair<std::string, std::vector<std::string>>> onboarding{{"0", {}}};
        if (c.onboardingOnLevel) onboarding.push_back({"1", {TextStep("onboarding", "OK")}});
        SetTutorials(Collection(onboarding), Collection({{"wind", {TextStep("wind", "OK")}},
                                                         {"reveal", {TextStep("reveal", "OK")}}}));
        StoreLevel(1);
        {
            InventoryPlayerProfile stored(engine->Store());
            stored.Load();
            stored.wind = c.storedWind;
            stored.hint = c.storedHint;
            stored.lightning = c.storedLightning;
            stored.Save();
        }
        Start();
        Step(2);
        InventoryPlayerProfile after = Inventory();
        EXPECT_EQ(after.wind, c.wind1);
        EXPECT_EQ(after.hint, c.hint1);
        EXPECT_EQ(after.lightning, c.lightning1);
        EXPECT_EQ(BoosterOf("wind").parent->ActiveSelf(), c.wind <= 1);
        EXPECT_EQ(BoosterOf("hint").parent->ActiveSelf(), c.reveal <= 1);
        EXPECT_EQ(BoosterOf("lightning").parent->ActiveSelf(), c.lightning <= 1);
        if (c.runs) {
            ASSERT_TRUE(WaitForDialog());
            EXPECT_EQ(Dialog().GetRefs().text->GetText(), c.runs);
        } else {
            Step(90);
            EXPECT_FALSE(Dialog().IsShown());
            EXPECT_FALSE(tutorial->IsRunning());
        }
        // Booster tutorials report neither begin nor complete.
        EXPECT_TRUE(tutorialListener.calls.empty());
        tutorialListener.calls.clear();
    }
}

TEST_F(TutorialTest, ReplayingAnUnlockLevelDoesNotRaiseTheStockAgain) {
    remoteConfig.SetRevealBoosterInitialQuantity(3);
    SetUnlockLevels(9, 0, 9);
    SetTutorials(Collection({}), Collection({{"reveal", {ButtonStep("reveal")}}}));
    Start();
    ASSERT_TRUE(WaitForDialog());
    EXPECT_EQ(Inventory().hint, 3);
    const Tutorial::BoosterRefs& reveal = BoosterOf("hint");
    ASSERT_TRUE(StepUntil([&] { return reveal.button->Rect().LocalPosition().y > -0.5f; }));
    Tap(reveal.button->Rect());
    // The glow grows once more and shrinks away.
    ASSERT_TRUE(StepUntil([&] {
        return !tutorial->IsRunning() &&
               !reveal.boosterButton->GetRefs().highlightImage->GetObject().ActiveSelf();
    }));

    // The player used two; the level is started again.
    for (auto [stored, after] : {std::pair{1, 3}, std::pair{7, 7}}) {
        InventoryPlayerProfile inventory = Inventory();
        inventory.hint = stored;
        inventory.Save();
        tutorial->Terminate();
        tutorial->Initialize0(0);
        EXPECT_EQ(Inventory().hint, after);
    }
}

// The tutorial's hint closes while the lightning it asked for still plays on its own screen: that
// screen keeps the top and the focus until the strike is done, and then only the play screen is left,
// its controls free (nothing of the tutorial lies over it to catch the presses of a later dialog).
TEST_F(TutorialTest, ABoosterStepThatClosesUnderTheBoostersScreenLeavesOnlyThePlayScreen) {
    SetUnlockLevels(9, 9, 0);
    SetTutorials(Collection({}), Collection({{"lightning", {ButtonStep("lightning")}}}));
    Start();
    ASSERT_TRUE(WaitForDialog());
    GameObjectStackController* stack = nullptr;
    engine->ActiveScene().VisitActive([&](Object& o) {
        if (!stack) stack = o.GetComponent<GameObjectStackController>();
    });
    ASSERT_NE(stack, nullptr);
    const Tutorial::BoosterRefs& lightning = BoosterOf("lightning");
    ASSERT_TRUE(StepUntil([&] { return lightning.button->Rect().LocalPosition().y > -0.5f; }));
    Tap(lightning.button->Rect());
    ASSERT_TRUE(StepUntil([&] { return !Dialog().GetObject().ActiveSelf(); }));
    ASSERT_NE(stack->Top(), nullptr);
    EXPECT_EQ(stack->Top()->Name(), "LightningCanvas");
    EXPECT_EQ(stack->FocusedScreen(), stack->Top());

    ASSERT_TRUE(StepUntil([&] { return stack->Count() == 1; }, 30));
    EXPECT_EQ(stack->Top()->Name(), "GameCanvas");
    EXPECT_FALSE(Dialog().GetRefs().canvas->GetObject().ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return !tutorial->IsRunning(); }));
    EXPECT_TRUE(CanvasGroup::EffectiveInteractable(Controls().GetObject()));
}

TEST_F(TutorialTest, TextsGetTheNextBarsColourAsEightUpperCaseHexDigits) {
    SetTutorials(Collection({}));
    Start();
    EXPECT_EQ(Tutorial::ColorText({1, 0.5f, 0, 0.85f}), "FF8000D9");
    Object* o = engine->ActiveScene().CreateObject("Loose");
    auto* fresh = o->AddComponent<Tutorial>(Tutorial::Refs{});
    EXPECT_EQ(fresh->FormatColor("<color=#{0}>A</color>"), "<color=#{0}>A</color>") << "no colour yet";
    fresh->SetColor({0, 0, 1, 1});
    fresh->SetColor({0.2f, 0.4f, 0.6f, 1});
    EXPECT_EQ(fresh->FormatColor("<color=#{0}>A</color> {{0}}"), "<color=#336699FF>A</color> {0}");
    EXPECT_EQ(fresh->FormatColor(""), "");

    // In the scene the board tells the colour its next bar takes.
    Step(60);
    EXPECT_EQ(tutorial->ColorHex(), Tutorial::ColorText(GetBoard().CurrentHighlightColor()));
}

}  // namespace
}  // namespace gf
