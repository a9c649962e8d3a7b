#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/remote_config_service.h"

namespace gf {

// The remote configuration service shipped with the game: remote values are the members of a JSON
// object in a file (by default <data-dir>/remote_config.json). A fetch reads the file; while the game
// runs the file is watched and a change raises the real-time update event with the keys whose values
// changed. Everything runs on one worker thread of its own, callbacks included.
//
// A value is kept as the service's text of it: a JSON number as written, a text as is, true/false,
// an object or array as its compact JSON with its members in the order written. The integer view
// reads a whole decimal number, the double view any number. A value whose text cannot be read in the view its key's in-app default needs (a
// text or a fraction for an integer key) is logged as an error and stands as absent: the key's value
// object is then its in-app default.
class LocalRemoteConfigService final : public IRemoteConfigService {
public:
    // Every value the game reads, its gift tables too, fits in a few kilobytes; a larger file is
    // logged and ignored, as an unreadable one is.
    static constexpr std::size_t kMaxFileBytes = 256 * 1024;

    struct Settings {
        std::filesystem::path file;
        double latencySeconds = 0;           // a fetch completes this long after it was asked for
        double watchIntervalSeconds = 0.25;  // how often the file is looked at while the game runs
        RemoteDependencyStatus dependencyStatus = RemoteDependencyStatus::Available;
    };

    explicit LocalRemoteConfigService(Settings settings);
    ~LocalRemoteConfigService() override;

    void CheckDependencies(std::function<void(RemoteDependencyStatus)> completed) override;
    void SetDefaults(RemoteDefaults defaults, std::function<void()> completed) override;
    void Fetch(std::function<void()> completed) override;
    RemoteFetchStatus LastFetchStatus() const override;
    void Activate(std::function<void(bool changed)> completed) override;
    std::vector<std::string> Keys() const override;
    RemoteConfigValue GetValue(std::string_view key) const override;
    int AddUpdateListener(UpdateListener listener) override;
    void RemoveUpdateListener(int id) override;

    void StopWorkers() override;

    // The remote values of a file's text: key -> the service's text of the value, or an error that
    // names what is wrong (for bad JSON, the byte offset).
    struct Parsed {
        std::map<std::string, std::string, std::less<>> values;
        std::optional<std::string> error;
    };
    static Parsed ParseText(const std::string& text);

private:
    struct FileState {
        bool exists = false;
        std::filesystem::file_time_type time{};
        std::uintmax_t size = 0;
        bool operator==(const FileState&) const = default;
    };

    void Post(std::function<void()> task);
    void Run();
    // Reads and parses the file; logs and returns nothing when it is missing or broken.
    // `missing` (when given): a file that is not there is said once as information and set there,
    // instead of being logged as an error.
    std::optional<std::map<std::string, std::string, std::less<>>> ReadFile(bool* missing = nullptr);
    FileState StatFile() const;
    void WatchFile();
    void RaiseUpdate(const std::vector<std::string>& keys);
    bool OnWorker() const { return std::this_thread::get_id() == _workerId.load(); }

    const Settings _settings;

    mutable std::mutex _mutex;  // guards everything below except the listeners
    std::condition_variable _wake;
    std::deque<std::function<void()>> _tasks;
    bool _stopping = false;
    RemoteDefaults _defaults;
    std::map<std::string, std::string, std::less<>> _fetched;
    std::map<std::string, std::string, std::less<>> _active;
    RemoteFetchStatus _lastFetchStatus = RemoteFetchStatus::NoFetchYet;
    bool _watching = false;  // from the first successful fetch on
    FileState _seen;

    // Held while listeners run, so a removal from another thread waits for a running one; recursive,
    // since a listener may add or remove listeners itself.
    std::recursive_mutex _listenerMutex;
    std::vector<std::pair<int, UpdateListener>> _listeners;
    int _nextListener = 1;

    std::atomic<std::thread::id> _workerId{};
    std::thread _worker;
};

}  // namespace gf
