#pragma once

namespace gf {

class Game;
class Scene;

// Builds the main scene: the play screen on a 1080 x 1920 portrait canvas (background, coin
// counter, level title, word list, board, booster bar), the all-levels-done screen, the error
// screen for unreadable content, the screen stack, and the game controller wired to all of it.
Game* BuildMainScene(Scene& scene);

}  // namespace gf
