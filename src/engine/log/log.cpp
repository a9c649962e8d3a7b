/*
 * Turns each message into one escaped line of limited length and hands it to stderr, an optional
 * file and the registered sinks. Write escapes the text first, then holds the log's mutex across
 * all three, so they receive lines in the same order. The file part keeps its own byte count to
 * decide when to rename the file and start afresh, and counts skipped lines so a later write can
 * report them. LogCapture is a sink with its own mutex, taken after the log's.
 */
#include "engine/log/log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "engine/files/data_files.h"

namespace gf {

Log& Log::Get() {
    static Log log;
    return log;
}

Log::~Log() {
    CloseFile();
}

namespace {
std::string Timestamp() {
    // One reading of the clock supplies both the seconds and the milliseconds, so the two parts
    // belong to the same moment.
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}
}  // namespace

// The limit applies to the escaped text, and the note about the rest comes on top of it. With
// maxBytes 4, "ab", a newline and "cd" give a, b and a two-byte escape; c no longer fits, so the
// note reports 2 bytes.
std::string LogSafeText(std::string_view text, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 16);
    std::size_t used = 0;
    for (; used < text.size(); ++used) {
        const auto c = static_cast<unsigned char>(text[used]);
        // The escaped width is known before anything is appended, so an escape goes in whole or
        // not at all.
        const std::size_t width = c == '\n' || c == '\r' || c == '\t' ? 2 : (c < 0x20 || c == 0x7f ? 4 : 1);
        if (out.size() + width > maxBytes) break;
        switch (c) {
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
                if (c < 0x20 || c == 0x7f) {
                    out += "\\x";
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 15]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If the first byte left out is one,
    // its character was split, and the bytes already copied are taken back: a two-byte character
    // at limit 1 is dropped whole and counted as 2.
    if (used < text.size()) {
        // Back to the start of a character, so the cut leaves valid UTF-8.
        while (used > 0 && !out.empty() && (static_cast<unsigned char>(text[used]) & 0xC0) == 0x80) {
            --used;
            out.pop_back();
        }
        out += " ... (" + std::to_string(text.size() - used) + " more bytes left out)";
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view raw) {
    const std::string text = LogSafeText(raw);
    std::lock_guard lock(_mutex);
    const char* tag = level == LogLevel::Error ? "ERROR" : "INFO";
    if (_echo) std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    if (_fd >= 0) {
        std::string line = Timestamp();
        line.append(" [").append(tag).append("] ").append(text).push_back('\n');
        WriteToFile(line);
    }
    // Sinks run with _mutex held, so a sink must not call back into the log: the mutex is not
    // recursive.
    for (auto& [id, sink] : _sinks) sink(level, text);
}

// Expects _mutex to be held. An empty file takes a line of any size, since rolling over would gain
// nothing. With a limit of 100 and 90 bytes in the file, a line of 10 still fits and one of 20
// rolls over first.
void Log::WriteToFile(std::string_view line) {
    if (_fileBytes > 0 && _fileBytes + line.size() > _maxFileBytes) RollOver();
    if (_fd < 0) return;
    // The player's progress shares the disk: the log waits while it would take the last of it.
    if (!LeavesReserve(_path.parent_path(), line.size())) {
        ++_linesLeftOut;
        return;
    }
    // _fileBytes grows only after a complete write, so it marks the end of the last whole line,
    // the length to cut back to.
    auto append = [this](std::string_view text) {
        std::string error;
        if (WriteAll(_fd, text, error)) {
            _fileBytes += text.size();
            return true;
        }
        // A line cut short by a full disk is taken back, so no later line glues onto it.
        if (::ftruncate(_fd, static_cast<off_t>(_fileBytes)) != 0) return false;
        return false;
    };
    // The note goes in ahead of the line, where the gap is. If it fails, the current line joins
    // the count: 3 left out become 4.
    if (_linesLeftOut > 0) {
        const std::string note = Timestamp() + " [INFO] " + std::to_string(_linesLeftOut) +
                                 " log lines were left out while the disk was nearly full\n";
        if (!append(note)) {
            ++_linesLeftOut;
            return;
        }
        _linesLeftOut = 0;
    }
    if (!append(line)) ++_linesLeftOut;
}

// Needs _mutex held and _fd open. For glyphfield.log the older name is glyphfield.1.log. Failures
// go straight to stderr, because Error would lock _mutex again.
void Log::RollOver() {
    ::close(_fd);
    _fd = -1;
    std::filesystem::path older = _path;
    older.replace_extension(".1.log");
    // The older file is replaced, a symlink by that name as a link.
    if (::rename(_path.c_str(), older.c_str()) != 0)
        std::fprintf(stderr, "[ERROR] Cannot roll the log %s over: %s\n", _path.c_str(), std::strerror(errno));
    std::string error;
    _fd = OpenForAppend(_path, kFileMode, error);
    _fileBytes = 0;
    if (_fd < 0) std::fprintf(stderr, "[ERROR] The log %s %s\n", _path.c_str(), error.c_str());
}

bool Log::OpenFile(const std::filesystem::path& path) {
    std::string error;
    const int fd = OpenForAppend(path, kFileMode, error);
    {
        std::lock_guard lock(_mutex);
        if (_fd >= 0) ::close(_fd);
        _fd = fd;
        _path = path;
        _linesLeftOut = 0;
        struct stat info {};
        // Appending continues an existing file, so its present size counts towards the limit.
        _fileBytes = fd >= 0 && ::fstat(fd, &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
        // A file grown past its limit by an older version rolls over at once.
        if (_fd >= 0 && _fileBytes >= _maxFileBytes) RollOver();
    }
    // Logged once the block has released _mutex, which Error takes. _fd is -1 by now, so this line
    // reaches stderr and the sinks only.
    if (fd < 0) Error("Cannot open the log file " + path.string() + ": it " + error);
    return fd >= 0;
}

// Nothing rolls over here; the new limit is applied by the next file write or OpenFile.
void Log::SetMaxFileBytes(std::uintmax_t bytes) {
    std::lock_guard lock(_mutex);
    _maxFileBytes = bytes;
}

void Log::CloseFile() {
    std::lock_guard lock(_mutex);
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

void Log::SetEchoToStderr(bool echo) {
    std::lock_guard lock(_mutex);
    _echo = echo;
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(_mutex);
    int id = _nextSink++;
    _sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(_mutex);
    std::erase_if(_sinks, [id](auto& s) { return s.first == id; });
}

std::string DescribeException(const std::exception_ptr& error) {
    // Rethrowing a null pointer is undefined, so it is answered first.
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
    _id = Log::Get().AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(_mutex);
        // The view points into a string local to Write, so the line is copied.
        _lines.emplace_back(level, std::string(text));
    });
}

// RemoveSink waits for the log's mutex, so once it returns no Write is still using this object.
LogCapture::~LogCapture() {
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
