#pragma once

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
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static Log& Get();

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    // Appends to the file from now on; returns false (and logs why) when it cannot be opened.
    bool OpenFile(const std::filesystem::path& path);
    void CloseFile();
    void SetEchoToStderr(bool echo);

    // Extra receivers of every line (tests capture lines this way). Returns an id for RemoveSink.
    int AddSink(Sink sink);
    void RemoveSink(int id);

private:
    Log() = default;
    ~Log();
    std::mutex _mutex;
    std::FILE* _file = nullptr;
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
