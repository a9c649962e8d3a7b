#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "scenes/message_screen.h"

namespace gf {

class Button;
class CanvasGroup;
class Game;
class Image;
class KeyValueStore;
class Object;
class Text;
struct ImageCollectionData;

// The player's totals as the stored records give them. A total the records cannot vouch for (a
// stored level index below zero) is left out rather than guessed.
struct EndingTotals {
    std::optional<std::int32_t> levelsFinished;
    std::optional<std::int32_t> xpLevel;
    std::string rankTitle;
    std::string gemSprite;
    std::int32_t coins = 0;

    // `gems` (the rank gems) may be null.
    static EndingTotals Read(KeyValueStore& store, const ImageCollectionData* gems);
};

// The screen shown once every level is finished: a trophy, the player's totals, word that new
// levels are coming, and three ways on: playing on with generated levels of the packaged themes,
// looking for new levels again (the main scene is built anew and reads the packaged catalogue, so an
// installed update's levels start at once) or quitting. Progress stays as stored.
class EndingScreen : public Component {
public:
    struct Refs {
        Game* game = nullptr;  // set once the game is made
        Image* backdrop = nullptr;
        Text* levelsValue = nullptr;
        Text* rankValue = nullptr;
        Text* xpLevelValue = nullptr;
        Text* coinsValue = nullptr;
        Object* levelsRow = nullptr;
        Object* rankRow = nullptr;
        Object* xpLevelRow = nullptr;
        Image* gem = nullptr;
        Button* playOnButton = nullptr;
        Image* playOnButtonImage = nullptr;
        Button* moreButton = nullptr;
        Button* quitButton = nullptr;
    };

    explicit EndingScreen(Refs refs) : _refs(refs) {}
    void SetGame(Game* game) { _refs.game = game; }
    const Refs& GetRefs() const { return _refs; }
    // The totals last shown; filled each time the screen is shown.
    const EndingTotals& Shown() const { return _totals; }
    // Reads the records and fills the screen.
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    // Shows "Play on" once the game has the first generated level.
    void Update(float dt) override;

private:
    Refs _refs;
    EndingTotals _totals;
    MessageScreenExits _exits;
    Connection _playOn;
};

struct EndingScreenParts {
    Object* object = nullptr;  // inactive until shown
    CanvasGroup* group = nullptr;
    EndingScreen* screen = nullptr;
};

EndingScreenParts BuildEndingScreen(Object& parent);

}  // namespace gf
