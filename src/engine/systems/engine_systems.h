#pragma once

namespace gf {

class Engine;

// Creates the engine's own systems in their fixed order: the screen, the decode worker, fonts,
// pictures, sounds, the mixer, input, tweens, animators, layout and rendering. A program hands it to
// the engine it makes (Engine's constructor calls it before the first scene exists).
void CreateEngineSystems(Engine& engine);

}  // namespace gf
