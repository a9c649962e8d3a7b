#pragma once

#include <memory>

namespace gf {

class Game;
class Scene;
struct ConfigurationData;

// Builds the main scene: the play screen on a 1080 x 1920 portrait canvas (background, coin
// counter, level title, word list, board, booster bar), the all-levels-done screen, the error
// screen for unreadable content, the screen stack, and the game controller wired to all of it.
// `configuration` may come read already (off the main thread while the boot screen shows); without
// it the packaged record is read here.
Game* BuildMainScene(Scene& scene, std::shared_ptr<const ConfigurationData> configuration = nullptr);

}  // namespace gf
