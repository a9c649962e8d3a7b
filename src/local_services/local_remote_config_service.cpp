/*
 * A single worker runs queued requests one at a time and, between them, looks at the file for
 * changes. Values move through three stores: SetDefaults fills the defaults, a fetch or a watched
 * change fills the fetched values, and Activate copies those into the active ones, which GetValue
 * reads before the defaults. A new remote value is therefore visible only after Activate. One
 * mutex guards the stores and the queue, and completions and listeners run with it released, so
 * they may call back into the service. Listeners have a lock of their own.
 */
#include "local_services/local_remote_config_service.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <unordered_set>

#include "engine/files/data_files.h"
#include "engine/log/format.h"
#include "engine/log/log.h"

namespace gf {

namespace {

using Clock = std::chrono::steady_clock;

// The text must be used up to its last character: 24.0 stops the integer read at the point, then
// reads as the double 24 and passes, while 24.5 differs from its truncated value and is refused.
std::optional<std::int64_t> ReadLong(std::string_view text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return value;
    // A whole number written with a fraction or exponent ("24.0", "1e3") still reads.
    double d = 0;
    auto [dend, dec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (dec != std::errc() || dend != text.data() + text.size() || text.empty()) return std::nullopt;
    // The bounds lie just inside the 64-bit range of about 9.22e18, since casting a double beyond
    // it is undefined.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2e18 || d > 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(d);
}

std::optional<double> ReadDouble(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts inf and nan, so they are turned away here.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FloatText(float value) {
    char buffer[32];
    // Writes the shortest text that reads back as the same float: 0.1 stays 0.1, where the value
    // widened to double would show 0.10000000149011612.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Fills all three views whatever the default's type: a float 0.75 gives 0, 0.75 and the text 0.75;
// a text that is no number gives 0 in both number views.
RemoteConfigValue DefaultValueObject(const RemoteDefaultValue& value) {
    RemoteConfigValue out;
    out.source = RemoteValueSource::InAppDefault;
    if (auto* i = std::get_if<std::int32_t>(&value)) {
        out.longValue = *i;
        out.doubleValue = *i;
        out.stringValue = std::to_string(*i);
    } else if (auto* f = std::get_if<float>(&value)) {
        out.longValue = std::isfinite(*f) ? static_cast<std::int64_t>(*f) : 0;
        out.doubleValue = *f;
        out.stringValue = FloatText(*f);
    } else {
        out.stringValue = std::get<std::string>(value);
        out.longValue = ReadLong(out.stringValue).value_or(0);
        out.doubleValue = ReadDouble(out.stringValue).value_or(0);
    }
    return out;
}

}  // namespace

LocalRemoteConfigService::LocalRemoteConfigService(Settings settings) : _settings(std::move(settings)) {
    _worker = std::thread([this] { Run(); });
}

LocalRemoteConfigService::~LocalRemoteConfigService() {
    StopWorkers();
}

void LocalRemoteConfigService::StopWorkers() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        // Requests still queued are dropped, so their completions do not run.
        _tasks.clear();
    }
    _wake.notify_all();
    // A callback may stop the service from the worker itself, which cannot join itself; the loop
    // then ends once that task returns.
    if (_worker.joinable() && !OnWorker()) _worker.join();
}

void LocalRemoteConfigService::Post(std::function<void()> task) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _tasks.push_back(std::move(task));
    }
    _wake.notify_one();
}

void LocalRemoteConfigService::Run() {
    _workerId.store(std::this_thread::get_id());
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(_settings.watchIntervalSeconds));
    auto nextWatch = Clock::now() + interval;
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(_mutex);
            auto ready = [this] { return _stopping || !_tasks.empty(); };
            // Until a fetch has succeeded there is nothing to compare with, so the worker sleeps
            // with no time limit.
            if (_watching)
                _wake.wait_until(lock, nextWatch, ready);
            else
                _wake.wait(lock, ready);
            if (_stopping) return;
            if (!_tasks.empty()) {
                task = std::move(_tasks.front());
                _tasks.pop_front();
            }
        }
        if (task) {
            try {
                task();
            } catch (...) {
                LogError("Remote configuration: a completion callback failed: " +
                         DescribeException(std::current_exception()));
            }
        }
        // Checked after tasks too, so a full queue cannot hold off the watch. The next time is
        // counted from now, so missed looks are not made up.
        if (Clock::now() >= nextWatch) {
            nextWatch = Clock::now() + interval;
            bool watching;
            {
                std::lock_guard lock(_mutex);
                watching = _watching;
            }
            if (watching) WatchFile();
        }
    }
}

void LocalRemoteConfigService::CheckDependencies(std::function<void(RemoteDependencyStatus)> completed) {
    Post([this, completed = std::move(completed)] {
        if (completed) completed(_settings.dependencyStatus);
    });
}

void LocalRemoteConfigService::SetDefaults(RemoteDefaults defaults, std::function<void()> completed) {
    Post([this, defaults = std::move(defaults), completed = std::move(completed)]() mutable {
        {
            std::lock_guard lock(_mutex);
            // The new list replaces the old one whole; keys missing from it lose their default.
            _defaults = std::move(defaults);
        }
        if (completed) completed();
    });
}

void LocalRemoteConfigService::Fetch(std::function<void()> completed) {
    Post([this, completed = std::move(completed)] {
        if (_settings.latencySeconds > 0) {
            std::unique_lock lock(_mutex);
            // Waits on the shared condition so that a stop cuts the delay short; tasks posted
            // meanwhile wait behind it. A fetch ended this way runs no completion.
            _wake.wait_for(lock, std::chrono::duration<double>(_settings.latencySeconds),
                           [this] { return _stopping; });
            if (_stopping) return;
        }
        // Looked at before reading, so a change made while reading is seen by the watch.
        const FileState state = StatFile();
        bool missing = false;
        auto values = ReadFile(&missing);
        {
            std::lock_guard lock(_mutex);
            if (values) {
                _fetched = std::move(*values);
                _lastFetchStatus = RemoteFetchStatus::Success;
                _watching = true;
                // Marks this state as known, so the watch does not report a change the fetch has
                // already taken in.
                _seen = state;
            } else {
                _lastFetchStatus = missing ? RemoteFetchStatus::NoValues : RemoteFetchStatus::Failure;
            }
        }
        if (completed) completed();
    });
}

RemoteFetchStatus LocalRemoteConfigService::LastFetchStatus() const {
    std::lock_guard lock(_mutex);
    return _lastFetchStatus;
}

void LocalRemoteConfigService::Activate(std::function<void(bool changed)> completed) {
    Post([this, completed = std::move(completed)] {
        bool changed;
        {
            std::lock_guard lock(_mutex);
            changed = _active != _fetched;
            // Copied, not moved: the fetched values stay as the basis for WatchFile's comparison.
            // A second call with nothing new in between reports false.
            _active = _fetched;
        }
        if (completed) completed(changed);
    });
}

std::vector<std::string> LocalRemoteConfigService::Keys() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> keys;
    keys.reserve(_defaults.size() + _active.size());
    // The views point into the stored defaults, which the lock keeps unchanged. Defaults b, a and
    // active keys a, c give b, a, c.
    std::unordered_set<std::string_view> defaults;
    for (const auto& [key, value] : _defaults)
        if (defaults.insert(key).second) keys.push_back(key);
    for (const auto& [key, value] : _active)
        if (!defaults.contains(key)) keys.push_back(key);
    return keys;
}

RemoteConfigValue LocalRemoteConfigService::GetValue(std::string_view key) const {
    std::lock_guard lock(_mutex);
    const RemoteDefaultValue* fallback = nullptr;
    // There is no early exit, so of two defaults with the same key the last one counts.
    for (const auto& [k, v] : _defaults)
        if (k == key) fallback = &v;
    auto it = _active.find(key);
    if (it == _active.end()) return fallback ? DefaultValueObject(*fallback) : RemoteConfigValue{};

    const std::string& text = it->second;
    RemoteConfigValue out;
    out.source = RemoteValueSource::Remote;
    out.stringValue = text;
    auto asLong = ReadLong(text);
    auto asDouble = ReadDouble(text);
    out.longValue = asLong.value_or(0);
    out.doubleValue = asDouble.value_or(0);
    if (fallback) {
        const bool needsLong = std::holds_alternative<std::int32_t>(*fallback);
        const bool needsDouble = std::holds_alternative<float>(*fallback);
        // The default's type decides what the remote text must be: with an integer default of 5, a
        // remote 2.5 is refused and 5 comes back. Without a default, or with a text one,
        // unreadable number views are just 0.
        if ((needsLong && !asLong) || (needsDouble && !asDouble)) {
            RemoteConfigValue standIn = DefaultValueObject(*fallback);
            LogError(
                Format("Remote configuration: \"{0}\" is {1}, which is not {2}; its in-app default {3} "
                       "is used",
                       key, text, needsLong ? "a whole number" : "a number", standIn.stringValue));
            return standIn;
        }
    }
    return out;
}

int LocalRemoteConfigService::AddUpdateListener(UpdateListener listener) {
    std::lock_guard lock(_listenerMutex);
    _listeners.emplace_back(_nextListener, std::move(listener));
    return _nextListener++;
}

void LocalRemoteConfigService::RemoveUpdateListener(int id) {
    std::lock_guard lock(_listenerMutex);
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

void LocalRemoteConfigService::RaiseUpdate(const std::vector<std::string>& keys) {
    std::lock_guard lock(_listenerMutex);
    // A listener may add or remove listeners on this thread, which would break a loop over the
    // live list. The check below skips one removed earlier in this round; one added now waits for
    // the next.
    const auto snapshot = _listeners;
    for (const auto& [id, listener] : snapshot) {
        const bool stillThere = std::any_of(_listeners.begin(), _listeners.end(),
                                            [id = id](const auto& entry) { return entry.first == id; });
        if (!stillThere) continue;
        try {
            listener(keys);
        } catch (...) {
            LogError("Remote configuration: an update listener failed: " +
                     DescribeException(std::current_exception()));
        }
    }
}

LocalRemoteConfigService::FileState LocalRemoteConfigService::StatFile() const {
    FileState state;
    std::error_code ec;
    state.exists = std::filesystem::is_regular_file(_settings.file, ec);
    // Two looks at a missing file compare equal, as time and size keep their initial values.
    if (!state.exists) return state;
    state.time = std::filesystem::last_write_time(_settings.file, ec);
    state.size = std::filesystem::file_size(_settings.file, ec);
    return state;
}

LocalRemoteConfigService::Parsed LocalRemoteConfigService::ParseText(const std::string& text) {
    Parsed out;
    // Members keep the order they are written in: a free-gift table given as an object is passed on
    // as its text, and its order decides the draw and a bundle's first item.
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        out.error = Format("not valid JSON at byte {0}", e.byte);
        return out;
    } catch (const nlohmann::json::exception& e) {
        // A number too big for a double throws another kind; uncaught it would end the worker thread.
        out.error = Format("not readable JSON ({0})", e.what());
        return out;
    }
    if (!json.is_object()) {
        out.error = "not a JSON object of key -> value";
        return out;
    }
    for (const auto& [key, value] : json.items()) {
        if (value.is_null()) continue;  // null stands for "no remote value"
        // A text loses its quotes, and [1, 2] becomes [1,2]. The number 1e3 is written back as
        // 1000.0, which ReadLong still takes as 1000.
        out.values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return out;
}

std::optional<std::map<std::string, std::string, std::less<>>> LocalRemoteConfigService::ReadFile(
    bool* missing) {
    const std::string name = _settings.file.string();
    FileRead read = ReadRegularFile(_settings.file, kMaxFileBytes);
    if (!read.Ok()) {
        // WatchFile passes no pointer, so a file that vanishes between its check and the read is
        // logged as an error.
        if (read.status == FileRead::Status::Missing && missing) {
            // The usual first start: no values were ever given. Said once, as what it is.
            LogInfo(Format("Remote configuration: there is no {0}; playing on the built-in values", name));
            *missing = true;
            return std::nullopt;
        }
        LogError(Format("Remote configuration: cannot read {0}: {1}", name, read.error));
        return std::nullopt;
    }
    Parsed parsed = ParseText(read.text);
    if (parsed.error) {
        LogError(Format("Remote configuration: {0} is {1}", name, *parsed.error));
        return std::nullopt;
    }
    return std::move(parsed.values);
}

void LocalRemoteConfigService::WatchFile() {
    const FileState state = StatFile();
    {
        std::lock_guard lock(_mutex);
        if (state == _seen) return;
        // Noted before reading, so a broken file is reported once rather than at each look.
        _seen = state;
    }
    if (!state.exists) {
        LogError(
            Format("Remote configuration: {0} is gone; the current values stay", _settings.file.string()));
        return;
    }
    auto values = ReadFile();
    if (!values) {
        LogError("Remote configuration: the current values stay until the file reads again");
        return;
    }
    std::vector<std::string> changed;
    {
        std::lock_guard lock(_mutex);
        // Two passes: added or altered keys, then removed ones. From a=1, b=2 to a=1, c=3 the list
        // is c, b.
        for (const auto& [key, text] : *values) {
            auto it = _fetched.find(key);
            if (it == _fetched.end() || it->second != text) changed.push_back(key);
        }
        for (const auto& [key, text] : _fetched)
            if (!values->contains(key)) changed.push_back(key);
        _fetched = std::move(*values);
    }
    // A rewrite with the same values, or with different spacing, changes the file's time but no
    // value, so no listener is told.
    if (changed.empty()) return;
    std::string list;
    for (const auto& key : changed) list += (list.empty() ? "" : ", ") + key;
    LogInfo(Format("Remote configuration: {0} changed: {1}", _settings.file.string(), list));
    RaiseUpdate(changed);
}

}  // namespace gf
