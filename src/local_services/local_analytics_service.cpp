/*
 * Formats logged events as JSON lines on the caller's thread and hands them to one writer thread
 * through a pair of swapped buffers. LogEvent appends to _pending under _mutex; Run swaps that
 * buffer for its own empty one under the same lock, then does its file work with the lock
 * released. The file descriptor, the file size and _failing belong to the writer thread, so they
 * need no lock. Sequence numbers tie the two sides together: Flush notes the last one queued and
 * sleeps until the writer has passed it.
 */
#include "local_services/local_analytics_service.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <utility>

#include "engine/files/data_files.h"
#include "engine/log/log.h"

namespace gf {

namespace {

constexpr std::size_t kUrgentBytes = 64 * 1024;  // wake the writer early past this much

// Four random draws of 32 bits fill the 32 digits, eight digits a draw with the lowest four bits
// first: a draw of 0x1234abcd gives "dcba4321".
std::string NewSessionId() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id(32, '0');
    for (std::size_t i = 0; i < id.size(); i += 8) {
        std::uint32_t bits = device();
        for (std::size_t j = 0; j < 8; ++j, bits >>= 4) id[i + j] = kHex[bits & 15];
    }
    return id;
}

void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (char c : text) {
        // Bytes of 0x80 and up are negative where char is signed and would pass the test for
        // control characters below, so the comparison uses the unsigned value.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20) {
                    out += "\\u00";
                    out.push_back(kHex[u >> 4]);
                    out.push_back(kHex[u & 15]);
                } else {
                    out.push_back(c);  // UTF-8 passes through as it is
                }
        }
    }
    out.push_back('"');
}

void AppendNumber(std::string& out, std::int64_t value) {
    char buffer[24];
    const int n = std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    out.append(buffer, static_cast<std::size_t>(n));
}

}  // namespace

LocalAnalyticsService::LocalAnalyticsService(Settings settings)
    : _settings(std::move(settings)), _sessionId(NewSessionId()) {
    _pending.reserve(kUrgentBytes * 2);
    _worker = std::thread([this] { Run(); });
}

LocalAnalyticsService::~LocalAnalyticsService() {
    StopWorkers();
}

// The calendar conversion runs only when the second changes; events within one second reuse
// _cachedTime and differ in the milliseconds. The cache has no lock of its own: LogEvent calls
// this with _mutex held.
void LocalAnalyticsService::AppendTime(std::string& out) {
    const auto now = std::chrono::system_clock::now();
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::int64_t second = millis / 1000;
    if (second != _cachedSecond) {
        const std::time_t t = static_cast<std::time_t>(second);
        std::tm utc{};
        gmtime_r(&t, &utc);
        std::strftime(_cachedTime, sizeof _cachedTime, "%Y-%m-%dT%H:%M:%S", &utc);
        _cachedSecond = second;
    }
    const int ms = static_cast<int>(millis % 1000);
    out += "\"";
    out += _cachedTime;
    out.push_back('.');
    out.push_back(static_cast<char>('0' + ms / 100));
    out.push_back(static_cast<char>('0' + ms / 10 % 10));
    out.push_back(static_cast<char>('0' + ms % 10));
    out += "Z\"";
}

void LocalAnalyticsService::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    bool urgent;
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        // While the writer cannot write (a full disk) the queue stops growing at its bound.
        if (_pending.size() >= kMaxPendingBytes) {
            // The drop still uses up a sequence number, so the gap shows in the file: with 5
            // dropped, 4 is followed by 6. _queuedUpTo stays behind, since no line exists for
            // Flush to wait for.
            ++_dropped;
            ++_nextSequence;
            return;
        }
        std::string& out = _pending;
        out += "{\"time\":";
        AppendTime(out);
        out += ",\"session\":\"";
        out += _sessionId;
        out += "\",\"seq\":";
        AppendNumber(out, static_cast<std::int64_t>(_nextSequence));
        out += ",\"event\":";
        AppendEscaped(out, name);
        out += ",\"params\":{";
        bool first = true;
        for (const auto& p : parameters) {
            if (!first) out.push_back(',');
            first = false;
            AppendEscaped(out, p.name);
            out.push_back(':');
            if (auto* text = std::get_if<std::string_view>(&p.value))
                AppendEscaped(out, *text);
            else
                AppendNumber(out, std::get<std::int64_t>(p.value));
        }
        out += "}}\n";
        _queuedUpTo = _nextSequence++;
        ++_pendingEvents;
        urgent = out.size() >= kUrgentBytes;
    }
    if (urgent) _wake.notify_one();
}

void LocalAnalyticsService::Flush() {
    std::unique_lock lock(_mutex);
    const std::uint64_t target = _queuedUpTo;
    _flushWanted = true;
    _wake.notify_one();
    _flushed.wait(lock, [&] { return _writtenUpTo >= target || !_worker.joinable(); });
}

void LocalAnalyticsService::StopWorkers() {
    {
        std::lock_guard lock(_mutex);
        if (_stopping && !_worker.joinable()) return;
        // Set under the lock so the writer cannot miss it between testing its condition and going
        // to sleep. LogEvent tests it under the same lock, so nothing is queued once it is set.
        _stopping = true;
    }
    _wake.notify_one();
    if (_worker.joinable()) _worker.join();
    _flushed.notify_all();
}

void LocalAnalyticsService::Run() {
    // Opened here and not in the constructor, so the disk does not hold up the thread that creates
    // the service. When it fails the loop still runs and discards batches, which keeps _pending
    // from filling up and lets Flush return.
    const bool open = OpenFile();
    std::string batch;
    batch.reserve(kUrgentBytes * 2);
    const auto interval = std::chrono::duration<double>(_settings.flushIntervalSeconds);
    for (;;) {
        std::uint64_t upTo;
        std::uint64_t events;
        bool stopping;
        {
            std::unique_lock lock(_mutex);
            // While writes fail the size no longer wakes the writer: a large buffer put back after
            // a failure would make the condition true at once, and the loop would retry without
            // pause instead of once an interval.
            _wake.wait_for(lock, interval, [&] {
                return _stopping || _flushWanted || (!_failing && _pending.size() >= kUrgentBytes);
            });
            _flushWanted = false;
            // batch is empty here, so the swap hands LogEvent a cleared buffer that keeps its
            // capacity. The marks are read under the same lock and so describe exactly this batch.
            batch.swap(_pending);
            upTo = _queuedUpTo;
            events = _pendingEvents;
            _pendingEvents = 0;
            stopping = _stopping;
        }
        if (!batch.empty()) {
            if (!open || WriteBatch(batch)) {
                if (open) _written += events;
                batch.clear();
            } else if (!stopping) {
                // Kept for the next try, ahead of what came meanwhile.
                std::lock_guard lock(_mutex);
                // Older events go first to keep the sequence order in the file; their count is
                // added back because it was reset when the batch was taken.
                batch += _pending;
                batch.swap(_pending);
                _pendingEvents += events;
                batch.clear();
            }
        }
        {
            std::lock_guard lock(_mutex);
            // Moves on after a failed write too, so Flush waits for one attempt and does not hang
            // on a full disk.
            _writtenUpTo = upTo;
        }
        _flushed.notify_all();
        if (stopping) break;
    }
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

bool LocalAnalyticsService::OpenFile() {
    const std::string path = _settings.file.string();
    std::string error;
    _fd = OpenForAppend(_settings.file, kFileMode, error);
    if (_fd < 0) {
        LogError("Analytics: " + path + " " + error + "; events are not kept");
        return false;
    }
    const off_t size = ::lseek(_fd, 0, SEEK_END);
    _fileSize = size > 0 ? static_cast<std::uintmax_t>(size) : 0;
    if (_fileSize == 0) return true;
    // A run killed in the middle of a write may have left part of a line: cut it off, so the next
    // line does not glue onto it.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0) return true;
    off_t keep = size;
    char buffer[4096];
    // Searches backwards in blocks for the last newline. With 5000 bytes and the last newline at
    // offset 4990, the first block starts at 904, finds it at index 4086 and keeps 4991 bytes, so
    // 9 are cut. A file with no newline at all is cut to nothing.
    while (keep > 0) {
        const off_t from =
            keep > static_cast<off_t>(sizeof buffer) ? keep - static_cast<off_t>(sizeof buffer) : 0;
        const ssize_t n = ::pread(reader, buffer, static_cast<std::size_t>(keep - from), from);
        if (n <= 0) break;
        ssize_t i = n - 1;
        while (i >= 0 && buffer[i] != '\n') --i;
        if (i >= 0) {
            keep = from + i + 1;
            break;
        }
        keep = from;
    }
    ::close(reader);
    if (keep != size) {
        LogError("Analytics: " + path + " ended in a torn line of " + std::to_string(size - keep) +
                 " bytes from an interrupted run; it was cut off");
        if (::ftruncate(_fd, keep) != 0)
            LogError("Analytics: cannot cut the torn line off " + path + ": " + std::strerror(errno));
        _fileSize = static_cast<std::uintmax_t>(keep);
    }
    return true;
}

bool LocalAnalyticsService::WriteBatch(const std::string& batch) {
    if (_fd < 0) return true;
    // An empty file takes its batch whatever the size, or a batch over the limit would roll over
    // for nothing. With the 8388608-byte default, a file of 8380000 bytes and a batch of 10000
    // make 8390000 and roll over.
    if (_fileSize > 0 && _fileSize + batch.size() > _settings.rollOverBytes) {
        auto older = _settings.file;
        older.replace_extension();
        older += ".1.jsonl";
        ::close(_fd);
        // The older file is replaced, a symlink by that name as a link.
        if (::rename(_settings.file.c_str(), older.c_str()) != 0)
            LogError("Analytics: cannot move " + _settings.file.string() + " aside: " + std::strerror(errno));
        std::string error;
        _fd = OpenForAppend(_settings.file, kFileMode, error);
        _fileSize = 0;
        if (_fd < 0) {
            LogError("Analytics: " + _settings.file.string() + " " + error + "; events are not kept");
            return true;
        }
    }
    std::string error;
    bool written = false;
    // The player's progress comes first on a nearly full disk.
    if (!LeavesReserve(_settings.file.parent_path(), batch.size()))
        error = "the disk is nearly full";
    else if (WriteAll(_fd, batch, error))
        written = true;
    else if (::ftruncate(_fd, static_cast<off_t>(_fileSize)) != 0)
        // A batch cut short is taken back, so no later line glues onto a torn one.
        error += "; a torn line may stay";
    if (written) {
        _fileSize += batch.size();
        if (_failing) {
            std::uint64_t dropped;
            {
                std::lock_guard lock(_mutex);
                dropped = std::exchange(_dropped, 0);
            }
            LogInfo("Analytics: " + _settings.file.string() + " is written again; " + std::to_string(dropped) +
                    " events were dropped meanwhile");
        }
        _failing = false;
        return true;
    }
    // Only the first failure and the recovery are logged, so a disk that stays full does not add a
    // log line for each try.
    if (!_failing)
        LogError("Analytics: cannot write " + _settings.file.string() + ": " + error +
                 "; events wait (up to " + std::to_string(kMaxPendingBytes >> 10) + " KB of them)");
    _failing = true;
    return false;
}

std::vector<std::string> LocalAnalyticsService::ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    // A file that cannot be opened reads as empty text and gives no lines. The text "a\nb\nc"
    // gives a and b.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;  // whatever follows the last newline is a torn line
}

}  // namespace gf
