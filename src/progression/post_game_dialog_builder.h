#pragma once

#include <memory>

namespace gf {

class Game;
class GameObjectStackController;
class Object;
class PostGameDialog;
class RectTransform;
class RewardedAdDialogController;
struct ConfigurationData;

// An inactive full-screen canvas with the level-complete dialog: the rank card (title, gem with its
// glow and flash), the banner for the award and "LEVEL UP!", and the XP bar card with its counter.
// Coins fly from the bar's star to `coinTarget` (the play screen's coin counter).
PostGameDialog* BuildPostGameDialog(Object& parent, GameObjectStackController& stack,
                                    const ConfigurationData& configurationData, Game& game,
                                    RectTransform* coinTarget, RewardedAdDialogController* offer);

}  // namespace gf
