#pragma once

namespace gf {

class Scene;
class Object;

// A small scene that shows what the renderer draws: a background, a card with a shadow, a grid of
// letters crossed by a rotated rounded bar, a title pill, text in both fonts (with rich text), a
// half-transparent group and a second canvas on top. Returns the main canvas.
Object* BuildDemoScene(Scene& scene);

}  // namespace gf
