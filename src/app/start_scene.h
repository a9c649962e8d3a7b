#pragma once

namespace gf {
class Engine;
}

namespace gf::app {

// Builds the scene the program starts with and switches it in. The one place that chooses it.
void BuildStartScene(Engine& engine);

}  // namespace gf::app
