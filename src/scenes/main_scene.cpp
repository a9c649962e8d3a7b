#include "scenes/main_scene.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "board/board.h"
#include "board/board_builder.h"
#include "board/highlight.h"
#include "content/configuration_data.h"
#include "content/level_list.h"
#include "content/play_on_levels.h"
#include "engine/audio/audio_library.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/decode/picture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/coins_text.h"
#include "game/game.h"
#include "game/level_celebration.h"
#include "game/selected_values.h"
#include "game/wordlist.h"
#include "game/wordlist_builder.h"
#include "progression/free_gift_button.h"
#include "progression/post_game_dialog_builder.h"
#include "scenes/booster_bar_builder.h"
#include "scenes/content_error_screen.h"
#include "scenes/ending_screen.h"
#include "scenes/main_scene_parts.h"
#include "scenes/play_screen_layout.h"
#include "scenes/rewarded_ads_builder.h"
#include "scenes/scene_layout.h"
#include "scenes/settings_builder.h"
#include "scenes/tutorial_scene_parts.h"
#include "services/analytics.h"
#include "services/in_app_update_bar.h"
#include "services/notifications_dialog_builder.h"
#include "tutorial/tutorial_collection_data.h"
#include "ui/game_object_stack_controller.h"
#include "ui/rounded_image.h"
#include "ui/safe_area.h"
#include "ui/store_notice.h"
#include "ui/widgets.h"

namespace gf {

namespace {

constexpr float kSideInset = kTheme.paddings.screenEdge;
// Above the play screen and its dialogs (their orders count up from 1), below the tutorial hand.
constexpr int kFoundWordSortingOrder = 500;
// Small enough for a seven-digit balance to fit the coin pill.
constexpr float kCoinsMinFontSize = 28;

// Keeps the shared configuration record alive for as long as the scene: it sits on the canvas,
// which goes after everything below it.
class ConfigurationHolder : public Component {
public:
    explicit ConfigurationHolder(std::shared_ptr<const ConfigurationData> data) : data(std::move(data)) {}
    std::shared_ptr<const ConfigurationData> data;
};

// Every clip the play screen may play: the music and the configuration's sound effects.
std::vector<std::string> SoundPaths(const ConfigurationData& config) {
    const ConfigurationData::Sound& s = config.sound;
    std::vector<std::string> paths{
        kMusicClip,        s.boardPuff,         s.boardComplete, s.boardIntro,  s.boardOutro,
        s.characterSelect, s.wordError,         s.wordSuccess,   s.buttonPress, s.revealBooster,
        s.windBooster,     s.lightningBooster,  s.coins,         s.xp,          s.gemShake,
        s.gemFlashAppear,  s.gemEFlashDisappear, s.levelCelebration};
    std::erase_if(paths, [](const std::string& p) { return p.empty(); });
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

// Runs a part of the building now or hands it to a later frame.
using BuildLater = std::function<void(std::function<void()>)>;

void BuildNow(std::function<void()> part) {
    part();
}

}  // namespace

static Game* BuildMainSceneFrom(Scene& scene, std::shared_ptr<const ConfigurationData> configuration,
                                std::shared_ptr<ContentResult<std::vector<LevelData>>> levels,
                                std::shared_ptr<std::pair<int, Level>> firstLevel,
                                std::shared_ptr<const MainScenePreparation> prepared,
                                const BuildLater& later);

std::shared_ptr<const MainScenePreparation> PrepareMainScene(const Resources& resources, int levelIndex) {
    auto prepared = std::make_shared<MainScenePreparation>();
    prepared->configuration = ConfigurationData::Load(resources);
    for (const std::string& path : SoundPaths(*prepared->configuration)) {
        std::string error;
        if (auto clip = AudioLibrary::Read(resources, path, error)) prepared->sounds.emplace_back(path, clip);
    }
    prepared->levels = std::make_shared<ContentResult<std::vector<LevelData>>>(LevelList::Load(resources));
    const auto& levels = *prepared->levels;
    if (levels && levelIndex >= 0 && levelIndex < static_cast<int>(levels->size())) {
        // One that does not read is left to the game, which shows the error when it starts it.
        auto level = Level::Load(resources, (*levels)[static_cast<std::size_t>(levelIndex)].Level());
        if (level)
            prepared->firstLevel =
                std::make_shared<std::pair<int, Level>>(levelIndex, std::move(*level.value));
    } else if (levels && levelIndex > static_cast<int>(levels->size())) {
        // Past the ending, so the player chose to play on: the generated level is made here too.
        auto level = PlayOnLevels(resources, *levels).Make(levelIndex);
        if (level)
            prepared->firstLevel =
                std::make_shared<std::pair<int, Level>>(levelIndex, std::move(*level.value));
    }
    prepared->onboardingTutorials =
        TutorialCollectionData::Load(resources, TutorialCollectionData::kOnboardingPath);
    prepared->boosterTutorials =
        TutorialCollectionData::Load(resources, TutorialCollectionData::kBoosterPath);
    return prepared;
}

static Game* BuildPreparedMainScene(Scene& scene, const std::shared_ptr<const MainScenePreparation>& prepared,
                                    const BuildLater& later) {
    if (!prepared) return BuildMainScene(scene, std::shared_ptr<const ConfigurationData>{});
    AudioLibrary& library = AudioLibrary::Of(scene.GetEngine());
    for (const auto& [path, clip] : prepared->sounds) library.Add(path, clip);
    return BuildMainSceneFrom(scene, prepared->configuration, prepared->levels, prepared->firstLevel,
                              prepared, later);
}

Game* BuildMainScene(Scene& scene, std::shared_ptr<const MainScenePreparation> prepared) {
    return BuildPreparedMainScene(scene, prepared, BuildNow);
}

namespace {

// The first play frame shows the level's background, not the bare canvas with the picture
// popping in a frame later: the load's last build step comes back each frame while the picture
// is still being decoded, for at most kPictureWaitFrames frames (a picture that fails to decode
// is logged by the cache and the screen goes on without it).
constexpr int kPictureWaitFrames = 180;

struct AwaitPicture {
    Scene* scene;
    PictureCache* pictures;
    std::string picture;
    int framesLeft;

    void operator()() const {
        if (framesLeft <= 0 || pictures->StateOf(picture) != PictureCache::State::Decoding) return;
        scene->AddBuildStep(AwaitPicture{scene, pictures, picture, framesLeft - 1});
    }
};

}  // namespace

Game* BuildMainSceneInSteps(Scene& scene, std::shared_ptr<const MainScenePreparation> prepared) {
    Game* game = BuildPreparedMainScene(
        scene, prepared, [&scene](std::function<void()> part) { scene.AddBuildStep(std::move(part)); });
    // The cells of the level the game starts on, so its first frame builds none.
    if (prepared && prepared->firstLevel) {
        const Level::Grid& grid = prepared->firstLevel->second.grid;
        Ref<Game> ref(game);
        scene.AddBuildStep([ref, cells = grid.Width() * grid.Height()] {
            if (Game* g = ref.Get()) g->GetRefs().board->PrepareCells(cells);
        });
        const auto& levels = *prepared->levels;
        const auto index = static_cast<std::size_t>(prepared->firstLevel->first);
        if (levels && index < levels->size()) {
            const std::string& picture = (*levels)[index].Background();
            PictureCache& pictures = PictureCache::Of(scene.GetEngine());
            pictures.Request(picture);
            scene.AddBuildStep(AwaitPicture{&scene, &pictures, picture, kPictureWaitFrames});
        }
    }
    return game;
}

Game* BuildMainScene(Scene& scene, std::shared_ptr<const ConfigurationData> configuration) {
    return BuildMainSceneFrom(scene, std::move(configuration), nullptr, nullptr, nullptr, BuildNow);
}

// Over the board, and not scaled with it: the burst and the headline of a level's end outlast
// the board's outro.
static LevelCelebration* BuildLevelCelebration(Object& boardArea) {
    Object* object = boardArea.CreateChild("LevelCelebration");
    layout::Fill(object->Rect());
    Object* burst = object->CreateChild("Burst");
    layout::Fill(burst->Rect());
    Object* headline = object->CreateChild("Headline");
    headline->Rect().SetSizeDelta({900, 170});
    headline->Rect().SetPivot({0.5f, 0.5f});
    auto* group = headline->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    group->SetBlocksRaycasts(false);
    CardParts pill = AddCard(*headline, {.radius = kPillRadius, .shadow = &kTheme.shadows.titlePill});
    pill.image->SetRaycastTarget(false);
    Text* text = BuildLabel(*headline, "Text", {},
                            {.font = kTheme.fonts.bold, .size = 84, .color = kTheme.colors.onColour, .bold = true,
                             .wrap = false});
    text->SetAutoSize(true);
    text->SetFontSizeRange(48, 84);
    layout::Fill(text->Rect(), 50, 0, 50, 0);
    LevelCelebration::Refs refs;
    refs.burst = &burst->Rect();
    refs.headline = group;
    refs.headlinePill = pill.image;
    refs.headlineText = text;
    refs.pieceSprites = {"Sprites/Shine/confetti", "Sprites/Shine/star", "Sprites/Shine/confetti", "Sprites/Shine/dot"};
    auto* celebration = object->AddComponent<LevelCelebration>(std::move(refs));
    object->SetActive(false);
    return celebration;
}

static Game* BuildMainSceneFrom(Scene& scene, std::shared_ptr<const ConfigurationData> configuration,
                                std::shared_ptr<ContentResult<std::vector<LevelData>>> levels,
                                std::shared_ptr<std::pair<int, Level>> firstLevel,
                                std::shared_ptr<const MainScenePreparation> prepared,
                                const BuildLater& later) {
    Engine& engine = scene.GetEngine();
    auto configShared =
        configuration ? std::move(configuration) : ConfigurationData::Load(engine.GetResources());
    const ConfigurationData& config = *configShared;

    Object* canvasObject = scene.CreateObject("MainCanvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<ConfigurationHolder>(configShared);

    // Two full-screen backgrounds: the second fades in over the first when a new collection begins.
    Object* background = canvasObject->CreateChild("Background");
    layout::Fill(background->Rect());
    auto* backgroundImage = background->AddComponent<Image>();
    backgroundImage->SetColor(Color::White());
    backgroundImage->SetRaycastTarget(false);
    backgroundImage->SetCoverAspect(true);
    Object* nextBackground = canvasObject->CreateChild("NextBackground");
    layout::Fill(nextBackground->Rect());
    auto* nextBackgroundImage = nextBackground->AddComponent<Image>();
    nextBackgroundImage->SetColor({1, 1, 1, 0});
    nextBackgroundImage->SetRaycastTarget(false);
    nextBackgroundImage->SetCoverAspect(true);

    Object* gameCanvas = canvasObject->CreateChild("GameCanvas");
    layout::Fill(gameCanvas->Rect());
    // The backgrounds run under a phone's notch; the controls stay clear of it.
    gameCanvas->AddComponent<SafeArea>(canvasObject->GetComponent<Canvas>());
    // Two groups: the screen stack switches the first with the focus, the game and the tutorial lock
    // the controls with the second, so closing a dialog cannot unlock what the tutorial holds.
    gameCanvas->AddComponent<CanvasGroup>();
    auto* controlsGroup = gameCanvas->AddComponent<CanvasGroup>();

    // Top bar: the coin counter in a pill at the left.
    Object* coins = gameCanvas->CreateChild("Coins");
    coins->Rect().SetAnchors({0, 1}, {0, 1});
    coins->Rect().SetPivot({0, 0.5f});
    coins->Rect().SetSizeDelta({300, 100});
    coins->Rect().SetAnchoredPosition({kSideInset, -80});
    AddCard(*coins, {.color = kTheme.colors.counterPill, .radius = kPillRadius});
    Object* coinIcon = coins->CreateChild("Icon");
    coinIcon->Rect().SetAnchors({0, 0.5f}, {0, 0.5f});
    coinIcon->Rect().SetSizeDelta({76, 76});
    coinIcon->Rect().SetAnchoredPosition({56, 0});
    auto* coinImage = coinIcon->AddComponent<Image>();
    coinImage->SetSprite("Sprites/coin");
    coinImage->SetPreserveAspect(true);
    coinImage->SetRaycastTarget(false);
    Text* coinsLabel = BuildLabel(
        *coins, "Value", {},
        {.font = kTheme.fonts.bold, .size = kTheme.type.counter, .alignment = HorizontalAlignment::Left});
    layout::Fill(coinsLabel->Rect(), 100, 0, 24, 0);
    // A long balance shrinks to stay on one line inside the pill instead of wrapping out of it.
    coinsLabel->SetWordWrapping(false);
    coinsLabel->SetAutoSize(true);
    coinsLabel->SetFontSizeRange(kCoinsMinFontSize, kTheme.type.counter);
    auto* coinsText = coins->AddComponent<CoinsText>(coinsLabel);
    InAppUpdateBar* updateBar = BuildInAppUpdateBar(*gameCanvas);

    // Word list and board share one column, so the list can follow the board's edges.
    Object* content = gameCanvas->CreateChild("Content");
    layout::Fill(content->Rect(), kSideInset, 0, kSideInset, 0);

    Object* boardArea = content->CreateChild("BoardArea");
    layout::Fill(boardArea->Rect(), 0, 1920 - 1640, 0, 620);
    BoardStyle boardStyle;
    boardStyle.selectedCharactersOffsetY = 26;  // the pill floats between the list and the board
    BoardParts board = BuildBoard(*boardArea, config, boardStyle);

    WordlistParts list = BuildWordlist(*content, config, board.board, board.highlightTemplate);
    // Long lists of the later levels shrink to fit the card instead of running out of it.
    list.wordlist->Rect().SetOffsetMin({list.wordlist->Rect().OffsetMin().x, -(280.0f + 260.0f)});
    list.text->SetAutoSize(true);
    list.text->SetFontSizeRange(36, 56);
    // The board draws after the list: the tutorial's blur inside it dims the list but not the board.
    boardArea->SetAsLastSibling();
    LevelCelebration* celebration = BuildLevelCelebration(*boardArea);

    // Booster bar: three round buttons in the collection colour.
    BoosterBarParts boosterBar = BuildBoosterBar(*gameCanvas, coinsText);
    std::vector<Image*> buttonImages = boosterBar.buttonImages;
    // Bands above are the portrait defaults; this places them for the window's actual shape.
    canvasObject->AddComponent<PlayScreenLayout>(PlayScreenLayout::Refs{
        canvasObject->GetComponent<Canvas>(), &gameCanvas->Rect(), &content->Rect(), &list.wordlist->Rect(),
        &boardArea->Rect(), boosterBar.bar ? &boosterBar.bar->Rect() : nullptr, board.board,
        board.gridLayoutGroup});

    // The found word's letters fly above everything of the play screen: a canvas of its own, so
    // nothing added later to the play screen (the selected-letters panel, bars) can draw over them.
    Object* flyLayer = gameCanvas->CreateChild("FoundWordLayer");
    layout::Fill(flyLayer->Rect());
    auto* flyCanvas = flyLayer->AddComponent<Canvas>();
    flyCanvas->SetOverrideSorting(true);
    flyCanvas->SetSortingOrder(kFoundWordSortingOrder);

    EndingScreenParts ending = BuildEndingScreen(*canvasObject);
    ContentErrorScreenParts errorScreen = BuildContentErrorScreen(*canvasObject);

    Object* stackObject = canvasObject->CreateChild("ScreenStack");
    layout::Fill(stackObject->Rect());
    // The play screen is the stack's first screen, so it gets the focus (and is reported) again
    // whenever a dialog over it closes.
    GameObjectStackController::Refs stackRefs;
    stackRefs.pushInitializers.push_back({gameCanvas, true});
    auto* stack = stackObject->AddComponent<GameObjectStackController>(std::move(stackRefs));
    BuildSettings(*gameCanvas, *canvasObject, *stack, config, buttonImages);
    FreeGiftButton* freeGiftButton = BuildFreeGiftButton(*gameCanvas, buttonImages);
    TutorialOverlays tutorialOverlays = BuildTutorialOverlays(*canvasObject, *board.board, *stack, config);
    buttonImages.push_back(tutorialOverlays.dialog.buttonImage);

    Game::Refs refs;
    refs.backgroundImage = backgroundImage;
    refs.nextBackgroundImage = nextBackgroundImage;
    refs.board = board.board;
    refs.celebration = celebration;
    refs.wordlist = list.wordlist;
    refs.selectedValuesTemplate = BuildSelectedValuesTemplate(config);
    refs.selectedValuesParent = board.selectedCharacters ? &board.selectedCharacters->GetObject() : flyLayer;
    refs.overlayRectTransform = &flyLayer->Rect();
    refs.buttonImages = buttonImages;
    refs.configurationData = configShared;
    refs.coinsText = coinsText;
    refs.gameCanvas = gameCanvas;
    refs.completedCanvas = ending.object;
    refs.completedCanvasGroup = ending.group;
    refs.canvasGroup = controlsGroup;
    refs.gameObjectStack = stack;
    refs.errorScreen = errorScreen.object;
    refs.levels = std::move(levels);
    refs.firstLevel = std::move(firstLevel);
    Object* gameObject = canvasObject->CreateChild("Game");
    auto* game = gameObject->AddComponent<Game>(std::move(refs));
    ending.screen->SetGame(game);
    // The dialogs, the tutorial and the wiring: a frame of their own when the scene loads in the
    // background.
    later([=, &scene]() mutable {
        const ConfigurationData& config = *configShared;
        RewardedAdsParts ads = BuildRewardedAds(*canvasObject, *stack, config, *game);
        AddBoosters(boosterBar, *canvasObject, *game, *stack, ads.boosterDialog, config);
        NotificationsDialogParts notifications = BuildNotificationsDialog(*canvasObject, *stack, config);
        PostGameDialog* postGameDialog =
            BuildPostGameDialog(*canvasObject, *stack, config, *game, &coinIcon->Rect(), ads.postGameDialog);
        FreeGiftDialog* freeGift = BuildFreeGift(*canvasObject, *freeGiftButton, *stack, config, *game);
        std::array<TutorialBoosterSlot, kBoosterCount> tutorialBoosters;
        for (std::size_t b = 0; b < kBoosterCount; ++b)
            tutorialBoosters[b] = {boosterBar.buttons[b].booster, boosterBar.buttons[b].click};
        Tutorial* tutorial =
            BuildTutorial(*canvasObject, tutorialOverlays, *game, *board.board, *controlsGroup, config,
                          tutorialBoosters, prepared ? prepared->onboardingTutorials : nullptr,
                          prepared ? prepared->boosterTutorials : nullptr);

        MainSceneParts parts;
        parts.game = game;
        parts.board = board.board;
        parts.gameObjectStack = stack;
        parts.gameCanvas = gameCanvas;
        parts.inAppUpdateBar = updateBar;
        parts.revealBooster = boosterBar.reveal;
        parts.notificationsDialog = notifications.dialog;
        parts.notificationsYesButton = notifications.yesButtonImage;
        parts.postGameDialog = postGameDialog;
        parts.freeGiftDialog = freeGift;
        for (const BoosterBarButton& button : boosterBar.buttons) parts.boosterButtons.push_back(button.booster);
        parts.tutorial = tutorial;
        // Made after the screen stack, so it starts (and registers with the stack) once the stack's
        // first screens are in: the game reports the first screen view itself.
        parts.analytics = canvasObject->CreateChild("Analytics")
                              ->AddComponent<Analytics>(Analytics::Refs{game, tutorial, stack});
        WireMainScene(parts);
        StoreNotice::Build(scene);
    });
    return game;
}

}  // namespace gf
