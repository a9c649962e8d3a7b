#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/tween_handle.h"

namespace gf {

class CanvasGroup;
class CoinsText;
class Object;
class Image;
class Selectable;
class Text;
class VerticalLayoutGroup;

// A booster's button: shows the owned count on a badge or, when none is owned, the price in coins,
// and pays for one use from the stock or the coin balance. The stored inventory is the truth; the
// button only remembers the count it last read.
class BoosterButton : public Component {
public:
    enum class Badge { Cost = 0, Count = 1, None = 2 };
    static constexpr int kUnknownPrice = 99999;
    static constexpr int kCostBottomMargin = 40;

    struct Refs {
        std::string id;  // a booster's item id (content/booster_table.h)
        Image* highlightImage = nullptr;
        Image* badgeImage = nullptr;
        Image* coinImage = nullptr;
        Text* costText = nullptr;
        Text* countText = nullptr;
        VerticalLayoutGroup* verticalLayoutGroup = nullptr;
        CoinsText* coinsText = nullptr;
        // The clickable button and the group that fades it while the booster has nothing to do.
        Selectable* button = nullptr;
        CanvasGroup* fader = nullptr;
        // The small "not enough coins" hint over the button, hidden (alpha 0) until a tap cannot pay.
        CanvasGroup* hint = nullptr;
    };

    static constexpr float kInactiveAlpha = 0.45f;
    // A price the balance cannot pay: the digits and the coin fade to this alpha.
    static constexpr float kUnaffordableAlpha = 0.5f;
    // The coin and the digits are centred together under the icon, this far apart.
    static constexpr float kCoinGap = 8;
    static constexpr const char* kNotEnoughCoinsText = "Not enough coins";

    explicit BoosterButton(Refs refs) : _refs(std::move(refs)) {}

    // (name, coins, itemName), raised when coins are spent on this booster.
    Event<const std::string&, int, const std::string&> VirtualCurrencySpended;

    // The price now, read from the remote values.
    int GetCost() const;
    bool CanUse();
    // Pays for one use: one from the stock, or the price from the coins. Returns false, and pays
    // nothing, when there is neither stock nor enough coins (a count read before something else
    // spent them): the balance never goes below zero.
    bool Use();
    void RefreshView();
    void UpdateView();
    void SetCount(int count);
    void SetBadge(Badge badge);
    void ShowCost(bool show);
    void ShowCount(bool show);
    Image* ShowHighlightImage(bool value);
    // The price can be paid now: stock, or coins (the counter's balance) at least the price.
    bool IsAffordable();
    // A tap that could neither use the booster nor offer coins: the button shakes and the hint
    // "Not enough coins" shows for a moment.
    void PlayCannotUseCue();

    const std::string& Id() const { return _refs.id; }
    int Count() const { return _count; }
    const Refs& GetRefs() const { return _refs; }

    // The count badge text: "0" for none or less, "9+" above nine.
    static std::string CountText(int count);
    // The price text: "999+" from 1000 on.
    static std::string CostText(int cost);

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    int StoredCount();
    // Puts the coin and the price digits side by side, the pair centred where the price stands.
    void LayOutCost();
    void UpdateCostAlpha();
    // The remote value of the price, before a broken one is replaced.
    int RemotePrice() const;
    int FallbackPrice() const;
    // The price a press charges, without a word in the log (read every frame).
    int PriceToCharge() const;

    Refs _refs;
    std::int32_t _count = 0;
    TweenHandle _cueShake;
    TweenHandle _hintSequence;
    // The remote price the view was last drawn with.
    int _shownPrice = kUnknownPrice;
};

}  // namespace gf
