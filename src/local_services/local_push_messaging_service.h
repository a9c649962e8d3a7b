#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>

#include "platform/push_messaging_service.h"

namespace gf {

// Push messaging on this machine. The registration token is made once per data folder and kept in
// <data-dir>/messaging_token. A message is a JSON file dropped into <data-dir>/inbox/
//   {"from": "...", "notification": {"title": "...", "body": "..."}, "data": {"key": "value"}}
// A worker looks into the inbox a few times a second, moves each file it has read to inbox/done/
// (an unreadable one, logged with its name, to inbox/rejected/) and hands the message to the main
// thread, which raises MessageReceived once someone listens (messages wait for a listener, as they
// wait for an app that has not connected yet).
class LocalPushMessagingService final : public IPushMessagingService {
public:
    struct Settings {
        std::filesystem::path dataDirectory;  // empty: no token file, no inbox
        double pollSeconds = 0.25;
    };

    LocalPushMessagingService(Engine& engine, Settings settings);
    ~LocalPushMessagingService() override;

    void OnFrame(FramePhase phase, Engine& engine) override;
    void StopWorkers() override;

    const std::string& Token() const { return _token; }
    std::filesystem::path Inbox() const { return _settings.dataDirectory / "inbox"; }

    // Reads one message file's text; empty (with the reason in `error`) when it is not a message.
    static std::optional<PushMessage> Parse(std::string_view text, std::string& error);
    // The token a `messaging_token` file holds (its letters and digits); nullopt when too short.
    static std::optional<std::string> ParseToken(std::string_view text);

private:
    std::string LoadOrMakeToken();
    void Watch();
    void ScanOnce();

    Engine& _engine;
    Settings _settings;
    std::string _token;
    bool _tokenDelivered = false;
    std::deque<PushMessage> _waiting;  // main thread: messages that arrived before any listener

    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    // Worker only: sizes seen at the last look. A file is read once its size has stood still, so
    // one that is still being written is not taken half-way.
    std::map<std::filesystem::path, std::uintmax_t> _lastSizes;
    // Messages read but left in an inbox that cannot be changed (a read-only folder), by name,
    // size and time: they are not delivered again while they stay as they are.
    struct Delivered {
        std::string name;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        // Spelt out: the clock's time points of some standard libraries have no <=>.
        bool operator<(const Delivered& other) const {
            return std::tie(name, size, time) < std::tie(other.name, other.size, other.time);
        }
    };
    std::set<Delivered> _stuck;
    bool _inboxRefused = false;
    std::thread _worker;
};

}  // namespace gf
