// The level's life as the subsystems bound to the game's seams see it.
#include "game_flow_fixture.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

#include "game/game_seams.h"

namespace gf {
namespace {

using test::GameFlowTest;

using Log = std::vector<std::string>;

std::string Hex(Color c) {
    char text[8];
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// The fakes write to one shared log held by reference, so a test can compare the order of calls
// across different seams. The log has to outlive them.
struct FakeTutorial : ITutorialLevelFlow {
    Log& log;
    bool tutorialLevels = false;
    explicit FakeTutorial(Log& l) : log(l) {}
    // The index is ignored: the flag makes either all levels tutorial levels or none.
    bool IsTutorialLevel(int) const override { return tutorialLevels; }
    void Initialize0(int i) override { log.push_back("built " + std::to_string(i)); }
    void Initialize1() override { log.push_back("intro done"); }
    void Terminate() override { log.push_back("tutorial ended"); }
    void SetColor(Color c) override { log.push_back("colour " + Hex(c)); }
};

// Keeps the callback instead of running it, so the dialog stays open until the test calls
// completed itself.
struct FakePostGameDialog : IPostGameDialog {
    Log& log;
    std::function<void()> completed;
    explicit FakePostGameDialog(Log& l) : log(l) {}
    void Show(std::function<void()> c) override {
        log.push_back("level complete dialog");
        completed = std::move(c);
    }
};

// Agrees to every prompt, which leaves the game's own schedule to decide whether the dialog is
// due. As with the other dialog, the test closes it by calling hidden.
struct FakeNotificationPrompt : INotificationPrompt {
    Log& log;
    std::function<void()> hidden;
    explicit FakeNotificationPrompt(Log& l) : log(l) {}
    bool ShouldPromptForPermission() const override { return true; }
    void Show(std::function<void()> h) override {
        log.push_back("notifications dialog");
        hidden = std::move(h);
    }
};

struct FakeScreenViews : IScreenViewReporter {
    Log& log;
    explicit FakeScreenViews(Log& l) : log(l) {}
    void ScreenView(const std::string& name) override { log.push_back("screen " + name); }
};

class LevelSeamsTest : public GameFlowTest {
protected:
    // Starts from the seams already bound and replaces four of them, so whatever else the fixture
    // bound stays in place. It has to run before the first Step, because that frame already
    // reports the level start.
    void Bind() {
        BuildGame();
        Game::Seams seams = game->BoundSeams();
        seams.tutorial = &tutorial;
        seams.postGameDialog = &postGame;
        seams.notificationPrompt = &prompt;
        seams.screenViewReporter = &screens;
        game->BindSeams(seams);
    }
    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // Spells CAT along the top row, DOG down column 1 and TOT along row 2, which completes the
    // level.
    void FindAllWords() {
        DragCells({0, 0}, {2, 0});
        DragCells({1, 1}, {1, 3});
        DragCells({0, 2}, {2, 2});
    }

    // Declared before the fakes because members are built in declaration order and destroyed in
    // reverse, and each fake holds a reference to it.
    Log log;
    FakeTutorial tutorial{log};
    FakePostGameDialog postGame{log};
    FakeNotificationPrompt prompt{log};
    FakeScreenViews screens{log};
};

TEST_F(LevelSeamsTest, LevelStartTellsTheTutorialTheColourThenTheBuiltLevelThenTheIntrosEnd) {
    Bind();
    Step();
    // Compares the whole log, so an extra call, a missing one or an intro that ends within the
    // first frame fails too.
    EXPECT_EQ(log, (Log{"screen GameCanvas", "colour #3366CC", "built 0"}))
        << "the board's first bar colour comes to the board's own tutorial seam, not this one";
    EXPECT_TRUE(StepUntil([&] { return Logged("intro done"); }, 3));
}

TEST_F(LevelSeamsTest, ATutorialLevelKeepsEveryWordWhateverTheDifficulty) {
    // Without the tutorial flag, 0.1 of three words would round up to a single word. Both settings
    // are made before Bind so that they hold when the level is built.
    remoteConfig.SetDifficultyModifier(0.1f);
    tutorial.tutorialLevels = true;
    Bind();
    Step();
    EXPECT_EQ(game->GetWordMap().Count(), 3u);
}

TEST_F(LevelSeamsTest, LevelEndWaitsForTheNotificationDialogThenTheLevelCompleteDialog) {
    remoteConfig.SetInitialNotificationsRequestLevelIndex(0);  // due after level 0
    Bind();
    ASSERT_TRUE(StepUntil([&] { return Logged("intro done"); }, 3));
    FindAllWords();
    ASSERT_TRUE(StepUntil([&] { return Logged("notifications dialog"); }));
    auto ended = std::find(log.begin(), log.end(), "tutorial ended");
    ASSERT_NE(ended, log.end());
    // Both sides are positions in the log, so this checks that the tutorial ended before the
    // prompt appeared.
    EXPECT_LT(ended - log.begin(), std::find(log.begin(), log.end(), "notifications dialog") - log.begin());
    EXPECT_NE(std::find(listener.calls.begin(), listener.calls.end(), "end 0"), listener.calls.end());

    // The outro waits for the notification dialog to close.
    StepUntil([] { return false; }, 3);
    // The condition above is never true, so StepUntil runs out its full limit. Cells still on the
    // board after that show that the flow is held by the open dialog and not merely slow.
    EXPECT_TRUE(game->GetRefs().board->HasCells());
    EXPECT_FALSE(Logged("level complete dialog"));
    prompt.hidden();
    ASSERT_TRUE(StepUntil([&] { return Logged("level complete dialog"); }, 3));
    EXPECT_FALSE(game->GetRefs().board->HasCells()) << "cleared before the dialog shows";

    // The next level waits for the player to leave the level-complete dialog.
    StepUntil([] { return false; }, 2);
    EXPECT_FALSE(Logged("built 1"));
    // Leaving the dialog is enough to start the next level within a single frame.
    postGame.completed();
    Step();
    EXPECT_TRUE(Logged("built 1"));
    EXPECT_EQ(game->CurrentLevel().theme, "Level 2");
    EXPECT_TRUE(game->GetRefs().board->InputEnabled());
}

// The prompt is due after level 0 here as well, but with none of the fakes bound the flow must not
// wait for a callback that nobody would call.
TEST_F(GameFlowTest, UnboundSeamsLetLevelsFollowOneAnother) {
    remoteConfig.SetInitialNotificationsRequestLevelIndex(0);
    StartGame();
    DragCells({0, 0}, {2, 0});
    DragCells({1, 1}, {1, 3});
    DragCells({0, 2}, {2, 2});
    EXPECT_TRUE(StepUntil([&] { return game->CurrentLevel().theme == "Level 2"; }));
}

// A listener may take another out while the game tells them, even one that is then gone: the one
// taken out is not told, and the others still are.
TEST_F(GameFlowTest, AListenerTakenOutDuringALevelStartIsNotToldAnyMore) {
    // Removes and destroys another listener from inside its own callback, while the game is still
    // going through its listeners. The null check makes this happen once only.
    struct Leaving : test::RecordingListener {
        Game* game = nullptr;
        std::unique_ptr<test::RecordingListener> other;
        void LevelStart(int i) override {
            test::RecordingListener::LevelStart(i);
            if (!other) return;
            game->RemoveListener(other.get());
            other.reset();
        }
    };
    Leaving first;
    test::RecordingListener last;
    BuildGame();
    first.game = game;
    first.other = std::make_unique<test::RecordingListener>();
    // The fixture's listener is taken out so that the order is exactly first, other, last, with
    // the one to be destroyed next in line.
    game->RemoveListener(&listener);
    game->AddListener(&first);
    game->AddListener(first.other.get());
    game->AddListener(&last);
    // The last listener being told shows that the round went on past the destroyed entry.
    ASSERT_TRUE(StepUntil([&] { return !last.calls.empty(); }));
    EXPECT_EQ(first.calls, (std::vector<std::string>{"start 0"}));
    EXPECT_EQ(last.calls, (std::vector<std::string>{"start 0"}));
    EXPECT_EQ(first.other, nullptr);
}

}  // namespace
}  // namespace gf
