#pragma once

#include <memory>

#include "engine/core/component.h"

namespace gf {

class RemoteConfig;

// The boot scene's home of RemoteConfig: when created it keeps its object across scene loads, makes
// the holder, loads the packaged free-gift tables and starts it against the engine's remote
// configuration service (without one, the built-in values are final at once).
class RemoteConfigController : public Component {
public:
    RemoteConfigController() = default;
    ~RemoteConfigController() override;

    RemoteConfig& Config() const { return *_config; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Shared with the service's callbacks, which may still be running when this goes.
    std::shared_ptr<RemoteConfig> _config;
};

}  // namespace gf
