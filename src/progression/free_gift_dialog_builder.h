#pragma once

namespace gf {

class FreeGiftDialog;
class Game;
class GameObjectStackController;
class Object;
struct ConfigurationData;

// An inactive dialog over a blur: the status line, the gift box (closed, opening with what it holds,
// open), the back control for the countdown and OK for after the opening.
FreeGiftDialog* BuildFreeGiftDialog(Object& parent, GameObjectStackController& stack,
                                    const ConfigurationData& configurationData, Game& game);

}  // namespace gf
