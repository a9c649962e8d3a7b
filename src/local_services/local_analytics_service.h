#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics_service.h"

namespace gf {

// The analytics service shipped with the game: every event becomes one JSON line appended to a file
// (by default <data-dir>/analytics.jsonl):
//   {"time":"2026-12-24T17:10:06.123Z","session":"<32 hex digits>","seq":1,"event":"level_start",
//    "params":{"level_name":"0"}}
// Texts are JSON strings, integers JSON numbers. Logging an event only formats its line into a
// buffer; a writer thread appends the buffer with one write a batch, so a frame never waits for the
// disk. A line is only ever written whole, and a torn last line left by a killed run is cut off when
// the file is opened again. Past the size limit the file moves to analytics.1.jsonl and a new one
// starts. While the file cannot be written (a full disk, or a disk so full that the player's
// progress needs the rest) events wait, up to kMaxPendingBytes; later ones are dropped and counted.
class LocalAnalyticsService final : public IAnalyticsService {
public:
    struct Settings {
        std::filesystem::path file;
        std::uintmax_t rollOverBytes = 8u << 20;
        double flushIntervalSeconds = 0.1;  // the writer's pace when nothing urges it
    };

    static constexpr std::size_t kMaxPendingBytes = 1u << 20;

    explicit LocalAnalyticsService(Settings settings);
    ~LocalAnalyticsService() override;

    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
    // Writes what is pending and stops the writer; later events are dropped.
    void StopWorkers() override;
    // Blocks until every event logged so far is in the file (tests, benchmarks).
    void Flush();

    const std::string& SessionId() const { return _sessionId; }
    std::uint64_t EventsWritten() const { return _written.load(); }

    // The whole lines of an analytics file; a torn last line is skipped.
    static std::vector<std::string> ReadLines(const std::filesystem::path& file);

private:
    void Run();
    bool OpenFile();
    // True when the batch is in the file or cannot ever be (no file); false to try again later.
    bool WriteBatch(const std::string& batch);
    void AppendTime(std::string& out);

    const Settings _settings;
    const std::string _sessionId;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _flushed;
    std::string _pending;  // formatted lines waiting for the writer
    std::uint64_t _pendingEvents = 0;
    std::uint64_t _nextSequence = 1;
    std::uint64_t _queuedUpTo = 0;   // sequence numbers up to here have been formatted
    std::uint64_t _writtenUpTo = 0;  // ... and up to here are in the file
    bool _stopping = false;
    bool _flushWanted = false;
    std::uint64_t _dropped = 0;  // events not queued while the queue was full
    bool _failing = false;       // the writer's last write failed (the writer's own)
    std::int64_t _cachedSecond = -1;  // the formatted second of the last event, reused within it
    char _cachedTime[24] = {};

    int _fd = -1;
    std::uintmax_t _fileSize = 0;
    std::atomic<std::uint64_t> _written{0};
    std::thread _worker;
};

}  // namespace gf
