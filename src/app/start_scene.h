#pragma once

namespace gf {
class Engine;
}

namespace gf::app {

// Registers the game's two scenes (0: boot, 1: main) and opens the boot scene, which loads the main
// scene in the background.
void BuildStartScene(Engine& engine);
// Builds the main scene anew and switches it in (at the end of the frame when called in one); the
// long-lived controllers stay. An installed update restarts the game this way.
void RestartMainScene(Engine& engine);
// The engine's demo scene (a few images, a rotated rounded bar, text), for checking the backends.
void BuildDemoStartScene(Engine& engine);

}  // namespace gf::app
