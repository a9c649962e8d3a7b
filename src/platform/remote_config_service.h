#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "platform/remote_config_value.h"

namespace gf {

// The remote configuration service. Every completion callback and the real-time update event run on
// the service's own worker thread, never on the main thread: a handler that touches game objects
// posts to the engine's main-thread queue.
class IRemoteConfigService : public EngineSystem {
public:
    using UpdateListener = std::function<void(const std::vector<std::string>& updatedKeys)>;

    virtual void CheckDependencies(std::function<void(RemoteDependencyStatus)> completed) = 0;
    virtual void SetDefaults(RemoteDefaults defaults, std::function<void()> completed) = 0;
    // Loads remote values for a later Activate.
    virtual void Fetch(std::function<void()> completed) = 0;
    virtual RemoteFetchStatus LastFetchStatus() const = 0;
    // Makes fetched values current; the flag says whether anything changed.
    virtual void Activate(std::function<void(bool changed)> completed) = 0;
    // Every key the service knows: in-app defaults and fetched keys.
    virtual std::vector<std::string> Keys() const = 0;
    virtual RemoteConfigValue GetValue(std::string_view key) const = 0;

    // The real-time update event: the keys whose values changed. Returns an id for removal; after
    // RemoveUpdateListener returns, the listener is not running and is never called again.
    virtual int AddUpdateListener(UpdateListener listener) = 0;
    virtual void RemoveUpdateListener(int id) = 0;
};

}  // namespace gf
