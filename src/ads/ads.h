#pragma once

#include "engine/core/component.h"

namespace gf {

class AdvertisingService;
class CrashReporter;

// Starts the advertising service once per run and keeps its state. Lives in the persistent scene.
class Ads : public Component {
public:
    enum class State { Initial = 0, Initializing = 1, Initialized = 2, Failed = 3 };

    // Without a crash reporter the response ids are simply not kept.
    Ads(AdvertisingService& service, CrashReporter* crashReporter);
    ~Ads() override;

    // The live instance, or null before one is created and after it is gone.
    static Ads* Instance();

    // Starts the service's initialisation unless it is running or has succeeded.
    void Initialize();
    bool IsReady() const { return _state == State::Initialized; }
    State GetState() const { return _state; }

    AdvertisingService& Service() const { return _service; }
    CrashReporter* GetCrashReporter() const { return _crashReporter; }

protected:
    void Awake() override;

private:
    AdvertisingService& _service;
    CrashReporter* _crashReporter;
    State _state = State::Initial;
};

}  // namespace gf
