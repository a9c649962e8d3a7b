#pragma once

#include <cstdint>
#include <optional>

#include "content/free_gift_player_profile.h"
#include "engine/core/component.h"

namespace gf {

class FreeGiftDialog;
class Game;
class GameObjectStackController;
class Object;
class Text;
struct ConfigurationData;

// The play screen's gift button: opens the free-gift dialog and shows under itself how long the
// current wait still runs, or that the gift is ready.
class FreeGiftButton : public Component {
public:
    FreeGiftButton(FreeGiftDialog* dialog, Text* remainingText)
        : _dialog(dialog), _remainingText(remainingText) {}
    void OnClicked();

protected:
    void Update(float deltaTime) override;

private:
    FreeGiftDialog* _dialog;
    Text* _remainingText;
    // The timer as last read, and the store's revision then.
    std::optional<FreeGiftPlayerProfile> _record;
    std::uint64_t _recordRevision = 0;
};

// The round gift button of the top bar, left of the settings button's place at the right edge.
FreeGiftButton* BuildFreeGiftButton(Object& gameCanvas, FreeGiftDialog& dialog);

// The free gift of the main scene: its dialog under `canvas` and its button on the play screen.
FreeGiftDialog* BuildFreeGift(Object& canvas, Object& gameCanvas, GameObjectStackController& stack,
                              const ConfigurationData& configurationData, Game& game);

}  // namespace gf
