#pragma once

namespace gf {

class Scene;

// Builds the boot scene: the long-lived controllers (remote configuration, the performance tuner,
// the boot controller) and the boot screen, the game's name over a bar that fills as the main scene
// loads.
void BuildBootScene(Scene& scene);

}  // namespace gf
