/*
 * Builds the shared RemoteConfig on Awake, gives it the packaged tables before a service can start
 * it, and stops it when the component is destroyed.
 */
#include "config/remote_config_controller.h"

#include "config/remote_config.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/log/log.h"
#include "platform/remote_config_service.h"

namespace gf {

RemoteConfigController::~RemoteConfigController() = default;

void RemoteConfigController::Awake() {
    Engine& engine = GetEngine();
    engine.KeepAcrossScenes(GetObject());
    _config = std::make_shared<RemoteConfig>();
    _config->LoadPackagedTables(engine.GetResources());
    if (auto* service = engine.FindSystem<IRemoteConfigService>()) {
        _config->Start(*service);
    } else {
        LogInfo("No remote configuration service: playing on the built-in values");
        _config->SetReady();
    }
}

void RemoteConfigController::OnDestroy() {
    // The holder is still null if Awake never ran, and then there is nothing to stop.
    if (_config) _config->Stop();
}

}  // namespace gf
