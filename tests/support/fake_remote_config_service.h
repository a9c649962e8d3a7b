/*
 * Plays a remote configuration backend whose answers are set through public fields before the code
 * under test runs. Requests with a callback complete before they return, so a whole chain of them
 * finishes in one call. The journal takes those requests and the listener changes, but not the
 * plain reads: LastFetchStatus, Keys and GetValue leave no entry.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/remote_config_service.h"

namespace gf::test {

// A remote configuration service that answers at once on the calling thread, with a journal of
// what it was asked.
class FakeRemoteConfigService final : public IRemoteConfigService {
public:
    RemoteDependencyStatus dependencyStatus = RemoteDependencyStatus::Available;
    RemoteFetchStatus fetchStatus = RemoteFetchStatus::Success;
    std::map<std::string, RemoteConfigValue, std::less<>> values;  // what a Keys/GetValue reports
    RemoteDefaults registeredDefaults;
    std::vector<std::string> calls;

    void CheckDependencies(std::function<void(RemoteDependencyStatus)> completed) override {
        // Journalled before the callback runs, so whatever the callback asks for next stands later
        // in `calls`.
        calls.push_back("CheckDependencies");
        completed(dependencyStatus);
    }
    void SetDefaults(RemoteDefaults defaults, std::function<void()> completed) override {
        calls.push_back("SetDefaults");
        registeredDefaults = std::move(defaults);
        completed();
    }
    // The callback carries no result; the caller learns the outcome from LastFetchStatus, which
    // the test sets.
    void Fetch(std::function<void()> completed) override {
        calls.push_back("Fetch");
        completed();
    }
    RemoteFetchStatus LastFetchStatus() const override { return fetchStatus; }
    void Activate(std::function<void(bool)> completed) override {
        calls.push_back("Activate");
        // Reports success whatever `fetchStatus` says, and leaves `values` as they are.
        completed(true);
    }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (const auto& [k, v] : values) keys.push_back(k);
        return keys;
    }
    // An unknown key gives a default-built value; `registeredDefaults` is not consulted.
    RemoteConfigValue GetValue(std::string_view key) const override {
        auto it = values.find(key);
        return it == values.end() ? RemoteConfigValue{} : it->second;
    }
    int AddUpdateListener(UpdateListener listener) override {
        calls.push_back("AddUpdateListener");
        // Ids start at 1 and are not reused: after listener 1 is removed, the next still gets 2.
        _listeners[++_next] = std::move(listener);
        return _next;
    }
    void RemoveUpdateListener(int id) override {
        calls.push_back("RemoveUpdateListener");
        _listeners.erase(id);
    }

    void RaiseUpdate(const std::vector<std::string>& keys) {
        // Iterating over a copy lets a listener add or remove listeners meanwhile. One removed
        // during the round is still called, one added is not.
        auto snapshot = _listeners;
        for (auto& [id, listener] : snapshot) listener(keys);
    }
    std::size_t ListenerCount() const { return _listeners.size(); }

private:
    std::map<int, UpdateListener> _listeners;
    int _next = 0;
};

// Fills every form from one number: 7 becomes 7, 7.0 and "7", marked as remote.
inline RemoteConfigValue RemoteNumber(std::int64_t v) {
    return {v, static_cast<double>(v), std::to_string(v), RemoteValueSource::Remote};
}

}  // namespace gf::test
