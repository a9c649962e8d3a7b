#include "app/start_scene.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/demo_scene.h"
#include "scenes/main_scene.h"

namespace gf::app {

void BuildStartScene(Engine& engine) {
    auto scene = engine.CreateScene("Main");
    BuildMainScene(*scene);
    engine.SwitchToScene(std::move(scene));
}

void BuildDemoStartScene(Engine& engine) {
    auto scene = engine.CreateScene("Demo");
    BuildDemoScene(*scene);
    engine.SwitchToScene(std::move(scene));
}

}  // namespace gf::app
