#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/tween/tween_handle.h"
#include "game/game_seams.h"

namespace gf {

class Canvas;
class CoinsText;
class Game;
class GameObjectStackController;
class Image;
class Object;
class RectTransform;
class RewardedAdDialogController;
class Slider;
class Text;
class TutorialBlur;
struct ConfigurationData;
struct ImageCollectionData;

// The level-complete dialog: the XP bar fills by the completed level's award with its sound, and
// each XP level crossed shows "LEVEL UP!", pays the level-up coins (offering to double them when a
// rewarded advertisement is ready), flies coins to the counter and changes rank title and gem. Then
// it hides and hands control back to the game.
class PostGameDialog : public Component, public IPostGameDialog {
public:
    struct Refs {
        Object* canvas = nullptr;  // pushed on the screen stack, deactivated once hidden
        GameObjectStackController* gameObjectStack = nullptr;
        const ConfigurationData* configurationData = nullptr;
        Slider* slider = nullptr;
        RectTransform* iconRectTransform = nullptr;  // flying coins start here
        Text* titleText = nullptr;
        Text* valueText = nullptr;
        Image* gemImage = nullptr;
        std::shared_ptr<const ImageCollectionData> gemImages;
        RectTransform* flashRectTransform = nullptr;  // carries an image
        Game* game = nullptr;
        Image* coinTemplate = nullptr;
        RectTransform* coinTarget = nullptr;
        RectTransform* gemOverlayRectTransform = nullptr;
        RectTransform* topPanelRectTransform = nullptr;
        RectTransform* progressBarRectTransform = nullptr;
        RectTransform* gemBackgroundRectTransform = nullptr;
        RectTransform* levelUpTextRectTransform = nullptr;
        Text* levelUpText = nullptr;
        RewardedAdDialogController* rewardedAdDialog = nullptr;
        Canvas* coinCounterCanvas = nullptr;  // the counter's own, lifted over the dim while coins fly to it
        CoinsText* coinsText = nullptr;       // counts up as each flying coin lands
        TutorialBlur* dim = nullptr;          // shown with the dialog, put away under a dialog over it
        // Drawn over each flying coin, which stays in sight until it lands while its own image (a
        // glow) fades as the flight asks.
        std::string coinFaceSprite;
        // What the finished level earned: its number, the XP and, from a level-up's payment, the coins.
        RectTransform* earnedPanelRectTransform = nullptr;
        Text* levelText = nullptr;
        Text* earnedXpText = nullptr;
        Object* earnedCoins = nullptr;  // shown once coins are paid
        Text* earnedCoinsText = nullptr;
    };

    static constexpr int kFlyingCoins = 5;
    static constexpr float kCoinSpawnDelay = 0.125f;

    // One run of the bar, as the dialog played it.
    struct FillSegment {
        float startValue = 0, endValue = 0, duration = 0;
        std::int32_t startXp = 0, endXp = 0, offset = 0;
        std::int32_t soundOffset = 0, soundLength = 0;  // sample frames of the xp sound
    };

    explicit PostGameDialog(Refs refs);
    ~PostGameDialog() override;

    // Pushes the dialog on the screen stack and runs it; `hidden` runs once it has hidden.
    void Show(std::function<void()> hidden) override;
    void Hide();
    void StartShineAnimation();
    void StopShineAnimation() { _shineAnimation = false; }

    // Level-up coins not paid yet (a run killed before its dialog paid them) are paid, and the
    // rewards are marked paid up to the stored level, in one store write.
    static std::int32_t PayOwedLevelUpRewards(Game& game, std::int32_t coinsPerLevelUp);

    bool IsRunning() const { return _running; }
    // What the last Show filled, for tests and automated play.
    const std::vector<FillSegment>& Segments() const { return _segments; }
    const Refs& GetRefs() const { return _refs; }

protected:
    void Start() override;

private:
    Routine ShowRoutine(std::int32_t current, std::int32_t next);
    Routine XpSequence(std::int32_t current, std::int32_t next);
    Routine XpFill(FillSegment segment, std::int32_t awardSize);
    Routine LevelUpReward();
    Routine HideRoutine();
    void SpawnCoin();
    void LiftCoinCounter(bool lift);
    void CoinLanded();
    std::int32_t CoinBalance();
    void ShowEarnedCoins();
    void SlideBanner();
    void SetBar(float value);
    void SetXpText(std::int32_t xp);
    void UpdateTitle(std::int32_t level);
    void UpdateGem(std::int32_t level, bool blend);
    void ShowGemSprite(const std::string& sprite);
    void PlaySound(const std::string& clip);
    float XpSoundLength(std::int32_t* sampleFrames);

    Refs _refs;
    std::function<void()> _hidden;
    bool _shineAnimation = false;
    std::int32_t _balanceAtShow = 0;
    Handle<Sequence> _shineBurst;  // the gem sparkles now playing
    bool _running = false;
    bool _offerClosed = false;
    int _coinsInFlight = 0;
    int _coinsArrived = 0;
    std::vector<FillSegment> _segments;
};

}  // namespace gf
