/*
 * Runs the advertising service's start-up as a small state machine and publishes the component
 * through a global pointer, set in Awake and cleared by the destructor.
 */
#include "ads/ads.h"

#include "engine/core/ref.h"
#include "engine/log/log.h"
#include "platform/advertising_service.h"

namespace gf {

namespace {
Ads* g_instance = nullptr;
}

Ads::Ads(AdvertisingService& service, CrashReporter* crashReporter)
    : _service(service), _crashReporter(crashReporter) {}

Ads::~Ads() {
    // Clears the pointer only if it is still this object's, so destroying an older instance leaves
    // a newer one reachable.
    if (g_instance == this) g_instance = nullptr;
}

Ads* Ads::Instance() {
    return g_instance;
}

void Ads::Awake() {
    _service.SetRaiseAdEventsOnMainThread(true);
    Initialize();
    g_instance = this;
}

void Ads::Initialize() {
    if (_state == State::Initializing || _state == State::Initialized) return;
    _state = State::Initializing;
    Ref<Ads> self(this);
    _service.Initialize([self](const std::vector<AdapterStatus>& adapters) {
        Ads* ads = self.Get();
        if (!ads) return;
        for (const AdapterStatus& adapter : adapters) {
            std::string line = "Ads adapter " + adapter.name + ": " + adapter.description + " (" +
                               (adapter.ready ? "ready" : "not ready") + ")";
            if (adapter.ready)
                LogInfo(line);
            else
                LogError(line);
        }
        // Reached even when some adapters are not ready; those are only logged as errors.
        ads->_state = State::Initialized;
    });
}

}  // namespace gf
