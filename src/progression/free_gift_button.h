#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "content/free_gift_player_profile.h"
#include "engine/core/component.h"

namespace gf {

class FreeGiftDialog;
class Game;
class GameObjectStackController;
class Image;
class Object;
class Text;
struct ConfigurationData;

// The play screen's gift button: opens the free-gift dialog and shows on a badge how long the
// current wait still runs, or that the gift is ready.
class FreeGiftButton : public Component {
public:
    explicit FreeGiftButton(Text* remainingText) : _remainingText(remainingText) {}
    void SetDialog(FreeGiftDialog* dialog) { _dialog = dialog; }
    void OnClicked();

protected:
    void Update(float deltaTime) override;

private:
    FreeGiftDialog* _dialog = nullptr;
    Text* _remainingText;
    // The timer as last read, and the store's revision then.
    std::optional<FreeGiftPlayerProfile> _record;
    std::uint64_t _recordRevision = 0;
    // The countdown on show, in whole seconds, or kShownReady; nothing is on show at first.
    static constexpr long long kShownReady = -1;
    long long _shownSeconds = -2;
};

// The round gift button of the top bar, left of the settings button at the right edge. It looks
// like the settings button: its circle joins `buttonImages` (tinted with the collection colour at
// every level start) and it stands with the top bar under what the board lays over the play
// screen (the tutorial's dimming).
FreeGiftButton* BuildFreeGiftButton(Object& gameCanvas, std::vector<Image*>& buttonImages);

// The free-gift dialog under `canvas`, opened by `button`.
FreeGiftDialog* BuildFreeGift(Object& canvas, FreeGiftButton& button, GameObjectStackController& stack,
                              const ConfigurationData& configurationData, Game& game);

}  // namespace gf
