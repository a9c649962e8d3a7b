#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace gf {

class Animator;
class Button;
class Game;
class GameObjectStackController;
class Object;
class Text;
struct ConfigurationData;

// What the free gift asks of the booster buttons above it: show the new stock of a booster the gift
// has given. Bound by the scene wiring.
class IBoosterViews {
public:
    virtual ~IBoosterViews() = default;
    virtual void RefreshView(const std::string& /*boosterId*/) {}
};

// The free-gift dialog: a countdown until the gift is ready, then "Tap gift to collect!"; the tapped
// gift is paid and the next wait started in one store write, then it opens with the animation of what
// it holds and says what was won.
class FreeGiftDialog : public Component {
public:
    struct Refs {
        Object* canvas = nullptr;  // pushed on the screen stack while shown
        GameObjectStackController* gameObjectStack = nullptr;
        Animator* blurAnimator = nullptr;
        Animator* dialogAnimator = nullptr;
        Animator* giftAnimator = nullptr;
        Text* text = nullptr;
        Text* coinCountText = nullptr;
        const ConfigurationData* configurationData = nullptr;
        Object* backButton = nullptr;
        Button* giftButton = nullptr;
        Object* button = nullptr;  // OK, shown once the gift has opened
        Game* game = nullptr;
        // The count beside each booster's picture, by item id ("x2").
        std::vector<std::pair<std::string, Text*>> boosterCountTexts;
        Object* giftContents = nullptr;  // one child per item id ("coins", "hint", ...), the one won shows
    };

    explicit FreeGiftDialog(Refs refs) : _refs(refs) {}

    void BindBoosterViews(IBoosterViews* views) { _boosterViews = views; }
    // As bound: null while no booster views are bound.
    const IBoosterViews* BoundBoosterViews() const { return _boosterViews; }

    void Show(std::function<void()> shown, std::function<void()> hidden);
    void Show() { Show(nullptr, nullptr); }
    void Hide();
    void OnGiftClicked();
    void OnOkButtonClicked();

    // The first wait (and the draw of the first bundle) starts here, when the scene first has the dialog.
    void InitializeRecord();
    bool IsShown() const { return _shown; }
    bool GiftEnabled() const { return _giftEnabled; }
    bool IsCollectable() const;
    // "{0}h {1}m {2}s" of a remaining time: the hours drop whole days, as the line has no room for them.
    static std::string CountdownText(long long remainingSeconds);
    // The opening animation of an item id ("Gift Coins", then one per booster); empty for an id the
    // gift cannot pay.
    static std::string TriggerFor(std::string_view itemId);
    // Every opening, coins first, then the boosters in the booster table's order.
    static std::vector<std::string> OpeningTriggers();
    const Refs& GetRefs() const { return _refs; }

protected:
    void Start() override { InitializeRecord(); }
    void Update(float deltaTime) override;

private:
    void OpenGift(const std::string& trigger, const std::string& id, const std::string& itemId, int quantity);
    // Draws a new bundle for the same wait, so a gift the tables cannot pay is replaced, not lost.
    void ReplaceUnpayableGift();
    void PlaySound(const std::string& clip);

    Refs _refs;
    IBoosterViews* _boosterViews = nullptr;
    std::function<void()> _hidden;
    bool _giftEnabled = true;
    bool _shown = false;
};

}  // namespace gf
