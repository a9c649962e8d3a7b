#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace gf {

class Board;
class BoosterButton;
class Button;
class Canvas;
class CanvasGroup;
class GameObjectStackController;
class Image;
class Object;
class RectTransform;
class RevealBooster;
class RewardedAdDialogController;
class TutorialBlur;
struct ConfigurationData;

// A stronger reveal: three bolts with white flashes, a shake of the board, then up to five words'
// first letters revealed one after another, without using up any reveal boosters.
class LightningBooster : public Component {
public:
    using BoltTemplate = std::function<Image*(Object& parent)>;
    using FlashTemplate = std::function<TutorialBlur*(Object& parent)>;

    struct Refs {
        GameObjectStackController* gameObjectStackController = nullptr;
        Canvas* canvas = nullptr;  // the lightning layer, on the stack while the booster plays
        RewardedAdDialogController* rewardedAdDialog = nullptr;
        Board* board = nullptr;
        RevealBooster* revealBooster = nullptr;
        const ConfigurationData* configurationData = nullptr;
        gf::Button* button = nullptr;
        BoosterButton* boosterButton = nullptr;
        std::vector<BoltTemplate> lightningImages;        // at least one
        RectTransform* lightningRectTransform = nullptr;  // bolts strike its local origin
        RectTransform* flashRectTransform = nullptr;
        FlashTemplate blurTemplate;
        CanvasGroup* canvasGroup = nullptr;
    };

    static constexpr int kBolts = 3;
    static constexpr int kMaxReveals = 5;

    explicit LightningBooster(Refs refs) : _refs(std::move(refs)) {}

    Event<const std::string&, int, const std::string&> VirtualCurrencySpended;

    // At every level start, after the reveal booster's.
    void Initialize();
    void OnRevealUsed();
    void OnButtonClicked();
    gf::Routine Routine(std::function<void()> completed);
    RectTransform* CreateLightning(int i, Vec3 position);

    BoosterButton* Button() const { return _refs.boosterButton; }
    const Refs& GetRefs() const { return _refs; }

protected:
    void Start() override;

private:
    gf::Routine RoutineFromButton();
    void Flash();
    void SetButtonInteractable();

    Refs _refs;
    Connection _spended;
    Connection _revealUsed;
};

}  // namespace gf
