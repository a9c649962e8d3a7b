#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace gf {

class CanvasGroup;
class CoinsText;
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
        std::string id;  // "hint", "wind" or "lightning"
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
    };

    static constexpr float kInactiveAlpha = 0.45f;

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
    // The remote value of the price, before a broken one is replaced.
    int RemotePrice() const;

    Refs _refs;
    std::int32_t _count = 0;
    // The remote price the view was last drawn with.
    int _shownPrice = kUnknownPrice;
};

}  // namespace gf
