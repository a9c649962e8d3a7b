#pragma once

namespace gf {
class Engine;
}

namespace gf::app {

// Builds the scene the program starts with and switches it in: the game's main scene.
void BuildStartScene(Engine& engine);
// Builds the main scene anew and switches it in (at the end of the frame when called in one); the
// long-lived controllers stay. An installed update restarts the game this way.
void RestartMainScene(Engine& engine);
// The engine's demo scene (a few images, a rotated rounded bar, text), for checking the backends.
void BuildDemoStartScene(Engine& engine);

}  // namespace gf::app
