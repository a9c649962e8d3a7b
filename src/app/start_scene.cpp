#include "app/start_scene.h"

#include "config/remote_config_controller.h"
#include "engine/core/object.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/demo_scene.h"
#include "scenes/main_scene.h"

namespace gf::app {

void BuildStartScene(Engine& engine) {
    // Lives across scene loads; starts fetching the remote values at once.
    engine.PersistentScene().CreateObject("RemoteConfig")->AddComponent<RemoteConfigController>();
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
