#pragma once

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace gf {

enum class LogLevel { Info, Error };

// The program's log: info and error lines to stderr and, once opened, to <data-dir>/glyphfield.log.
// Thread-safe; remote configuration logs from its worker thread.
//
// A line carries outside text (file names, message senders, remote values): its control characters
// are written escaped ("\n", "\x1b"), so no text forges a line of its own, and a line longer than
// kMaxLineBytes is cut short with a note of how much was left out. The file rolls over to
// glyphfield.1.log past kMaxFileBytes, and lines are left out of the file (never half written) while
// the disk is too full to leave room for the player's progress.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static Log& Get();

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    static constexpr std::size_t kMaxLineBytes = 4096;
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

    // Appends to the file from now on; returns false (and logs why) when it cannot be opened.
    bool OpenFile(const std::filesystem::path& path);
    // A limit other than kMaxFileBytes, for tests.
    void SetMaxFileBytes(std::uintmax_t bytes);
    void CloseFile();
    void SetEchoToStderr(bool echo);

    // Extra receivers of every line (tests capture lines this way). Returns an id for RemoveSink.
    int AddSink(Sink sink);
    void RemoveSink(int id);

private:
    Log() = default;
    ~Log();
    void WriteToFile(std::string_view line);
    void RollOver();

    std::mutex _mutex;
    int _fd = -1;
    std::filesystem::path _path;
    std::uintmax_t _fileBytes = 0;
    std::uintmax_t _maxFileBytes = kMaxFileBytes;
    std::uintmax_t _linesLeftOut = 0;
    bool _echo = true;
    std::vector<std::pair<int, Sink>> _sinks;
    int _nextSink = 1;
};

inline void LogInfo(std::string_view text) {
    Log::Get().Info(text);
}
inline void LogError(std::string_view text) {
    Log::Get().Error(text);
}

// `text` as it goes into a log line: control characters escaped, at most `maxBytes` long (cut on
// a character boundary, with a note of the bytes left out).
std::string LogSafeText(std::string_view text, std::size_t maxBytes = Log::kMaxLineBytes);

// The message of an exception for a log line.
std::string DescribeException(const std::exception_ptr& error);

// Collects log lines while alive; for tests and tools.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> Lines() const;
    std::vector<std::string> Errors() const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    int _id;
    mutable std::mutex _mutex;
    std::vector<std::pair<LogLevel, std::string>> _lines;
};

}  // namespace gf
