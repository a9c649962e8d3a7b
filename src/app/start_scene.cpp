#include "app/start_scene.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/demo_scene.h"

namespace gf::app {

void BuildStartScene(Engine& engine) {
    auto scene = engine.CreateScene("Main");
    BuildDemoScene(*scene);
    engine.SwitchToScene(std::move(scene));
}

}  // namespace gf::app
