#pragma once

#include "engine/core/component.h"

namespace gf {

class IPerformanceTelemetryService;

// Starts the platform's performance telemetry once its scene has run a frame, and offers the tuner
// the boot scene records the main scene's loading time with. Ready once the start has been tried,
// whether or not it worked. Lives across scene loads.
class PerformanceTelemetryController : public Component {
public:
    PerformanceTelemetryController() = default;
    ~PerformanceTelemetryController() override;

    static PerformanceTelemetryController* Instance();
    // The telemetry client; null when the engine has no telemetry service.
    IPerformanceTelemetryService* Tuner() const { return _tuner; }
    bool IsReady() const { return _isReady; }

protected:
    void Awake() override;
    void Start() override;

private:
    Routine StartTelemetry();

    IPerformanceTelemetryService* _tuner = nullptr;
    bool _isReady = false;
};

}  // namespace gf
