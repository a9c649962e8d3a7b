#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace gf {

class SceneLoad;

// Opens the main scene once the services it depends on are ready. When created it reports the boot
// screen view; when its scene has loaded it waits for the performance tuner, starts loading the main
// scene in the background with the switch-in held, waits for remote configuration, and lets the
// scene in as soon as the load holds at 0.9. It lives on across the change but does nothing more.
class BootController : public Component {
public:
    static constexpr int kMainSceneIndex = 1;

    BootController() = default;
    ~BootController() override;

    static BootController* Instance();
    // 0 until the main scene's load starts, then its progress.
    float LoadProgress() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine Boot();

    Connection _sceneLoaded;
    std::shared_ptr<SceneLoad> _load;
};

}  // namespace gf
