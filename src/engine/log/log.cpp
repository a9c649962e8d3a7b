/*
 * Sends each line to stderr, to an optional file and to the registered sinks, all inside
 * Log::Write under one mutex. That mutex is not recursive and stays held while sinks run, so a
 * sink must not log, add or remove sinks. LogCapture registers itself as a sink and guards its
 * collected lines with a second mutex, so they can be read while other threads log.
 */
#include "engine/log/log.h"

#include <chrono>
#include <ctime>

namespace gf {

Log& Log::Get() {
    // Built on the first call, once even if several threads arrive together, and destroyed at
    // program exit, which closes the file.
    static Log log;
    return log;
}

Log::~Log() {
    CloseFile();
}

namespace {
std::string Timestamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    // Keeps only the part below a second: a count ending in 45123 gives 123.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    // UTC, matching the Z in the text; gmtime_r fills the local `tm` instead of a buffer shared
    // between threads.
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(_mutex);
    const char* tag = level == LogLevel::Error ? "ERROR" : "INFO";
    // The precision limits the output to the view's length, since a string_view need not end in a
    // zero byte.
    if (_echo) std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    if (_file) {
        std::fprintf(_file, "%s [%s] %.*s\n", Timestamp().c_str(), tag, static_cast<int>(text.size()),
                     text.data());
        // Flushed after each line, so lines already written survive a crash of the program.
        std::fflush(_file);
    }
    for (auto& [id, sink] : _sinks) sink(level, text);
}

bool Log::OpenFile(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    {
        std::lock_guard lock(_mutex);
        if (_file) std::fclose(_file);
        _file = f;
    }
    // Logged after the inner block has released the mutex, because Write locks it again. The
    // previous file is closed by then even if the new one failed to open.
    if (!f) Error("Cannot open the log file " + path.string());
    return f != nullptr;
}

void Log::CloseFile() {
    std::lock_guard lock(_mutex);
    if (_file) std::fclose(_file);
    _file = nullptr;
}

void Log::SetEchoToStderr(bool echo) {
    std::lock_guard lock(_mutex);
    _echo = echo;
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(_mutex);
    // Ids are not reused, so a stale id cannot remove a later sink.
    int id = _nextSink++;
    _sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(_mutex);
    std::erase_if(_sinks, [id](auto& s) { return s.first == id; });
}

std::string DescribeException(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined, so it is answered first.
    if (!error) return "no exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

LogCapture::LogCapture() {
    // The sink holds `this`, so the object must stay at its address until the destructor removes
    // it.
    _id = Log::Get().AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(_mutex);
        _lines.emplace_back(level, std::string(text));
    });
}

LogCapture::~LogCapture() {
    // RemoveSink waits for the log's mutex, so no Write is still inside the sink when the members
    // are destroyed.
    Log::Get().RemoveSink(_id);
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (auto& [level, line] : _lines) out.push_back(line);
    return out;
}

std::vector<std::string> LogCapture::Errors() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (auto& [level, line] : _lines)
        if (level == LogLevel::Error) out.push_back(line);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    for (auto& [level, line] : _lines)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

}  // namespace gf
