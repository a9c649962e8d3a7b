#include "local_services/local_crash_reporter.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define GLYPHFIELD_HAVE_BACKTRACE 1
#endif
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>

#include "engine/files/data_files.h"
#include "engine/log/log.h"

namespace gf {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kPathLength = 4096;

struct KeySlot {
    char key[LocalCrashReporter::kMaxKeyLength];
    char value[LocalCrashReporter::kMaxValueLength];
};

// Everything the signal handler reads lives in fixed storage: it may not allocate or lock.
KeySlot g_slots[LocalCrashReporter::kMaxKeys];
std::atomic<int> g_slotCount{0};
char g_folder[kPathLength];
// The reports' folder, opened when installed: a report is created in it by name, so a folder
// swapped for a symlink later sends nothing out of the data folder.
std::atomic<int> g_folderFd{-1};
std::mutex g_writeMutex;  // writers only; the handler never takes it
#ifndef __EMSCRIPTEN__
char g_alternateStack[64 * 1024];
#endif
LocalCrashReporter* g_reporter = nullptr;

void CopyCut(char* to, std::size_t size, const std::string& from) {
    std::size_t n = std::min(size - 1, from.size());
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

// --- async-signal-safe helpers ---

void WriteAll(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= static_cast<std::size_t>(n);
    }
}

void WriteText(int fd, const char* text) {
    WriteAll(fd, text, std::strlen(text));
}

// Appends the decimal digits of `value`, at least `width` of them.
char* AppendNumber(char* out, long long value, int width) {
    char digits[24];
    int n = 0;
    bool negative = value < 0;
    unsigned long long v =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < 23);
    while (n < width && n < 23) digits[n++] = '0';
    if (negative) *out++ = '-';
    while (n > 0) *out++ = digits[--n];
    *out = '\0';
    return out;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian), without the C library's locks.
void CivilFromDays(long long z, long long& year, int& month, int& day) {
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = y + (month <= 2 ? 1 : 0);
}

char* AppendFileName(char* out, long long seconds) {
    long long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    long long rest = seconds - days * 86400;
    long long year = 0;
    int month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    out = AppendNumber(out, year, 4);
    out = AppendNumber(out, month, 2);
    out = AppendNumber(out, day, 2);
    *out++ = 'T';
    out = AppendNumber(out, rest / 3600, 2);
    out = AppendNumber(out, rest / 60 % 60, 2);
    out = AppendNumber(out, rest % 60, 2);
    *out++ = 'Z';
    *out = '\0';
    return out;
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
    }
}

int OpenReport(long long now) {
    char path[kPathLength + 64];
    char* end = path;
    std::size_t folderLength = std::strlen(g_folder);
    std::memcpy(end, g_folder, folderLength);
    end += folderLength;
    *end++ = '/';
    char* stem = AppendFileName(end, now);
    // Two crashes in one second (a child process, a quick restart) get their own files.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char* tail = stem;
        if (attempt > 0) {
            *tail++ = '-';
            tail = AppendNumber(tail, attempt, 1);
        }
        std::memcpy(tail, ".txt", 5);
        const int folder = g_folderFd.load();
        if (folder < 0) return -1;
        int fd = openat(folder, end, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

extern "C" void OnFatalSignal(int signal) {
    long long now = static_cast<long long>(time(nullptr));
    int fd = OpenReport(now);
    if (fd >= 0) {
        char line[64];
        WriteText(fd, "Glyphfield crash report\nsignal: ");
        AppendNumber(line, signal, 1);
        WriteText(fd, line);
        WriteText(fd, " (");
        WriteText(fd, SignalName(signal));
        WriteText(fd, ")\ntime: ");
        AppendFileName(line, now);
        WriteText(fd, line);
        WriteText(fd, "\n\ncustom keys:\n");
        int count = g_slotCount.load(std::memory_order_acquire);
        for (int i = 0; i < count && i < LocalCrashReporter::kMaxKeys; ++i) {
            WriteText(fd, g_slots[i].key);
            WriteText(fd, " = ");
            WriteText(fd, g_slots[i].value);
            WriteText(fd, "\n");
        }
#ifdef GLYPHFIELD_HAVE_BACKTRACE
        WriteText(fd, "\nbacktrace:\n");
        void* frames[64];
        int depth = backtrace(frames, 64);
        backtrace_symbols_fd(frames, depth, fd);
#endif
        close(fd);
    }
    // The handler was installed to run once; the signal now ends the program as it would have.
    raise(signal);
}

}  // namespace

LocalCrashReporter& LocalCrashReporter::Install(const std::filesystem::path& folder) {
    static std::once_flag installed;
    // Made below the data folder with no symlink on the way; reports go nowhere else.
    std::string error = folder.has_parent_path() ? MakeFolders(folder.parent_path()) : std::string();
    if (error.empty()) error = MakeFolderWithin(folder.parent_path(), folder.filename());
    const int folderFd =
        error.empty() ? open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (!error.empty()) LogError("Crash reports: " + error + "; no crash report is kept");
    else if (folderFd < 0) LogError("Crash reports: cannot open " + folder.string() + ": " + std::strerror(errno));
    if (const int old = g_folderFd.exchange(folderFd); old >= 0) close(old);
    {
        std::lock_guard lock(g_writeMutex);
        std::string text = folder.string();
        if (text.size() >= kPathLength) LogError("Crash reports: the folder's path is too long: " + text);
        CopyCut(g_folder, kPathLength, text);
    }
    std::call_once(installed, [] {
        g_reporter = new LocalCrashReporter();  // lives until the process ends, like its handlers
        // Loads the unwinder now: its first use may allocate, which a signal handler must not.
#ifdef GLYPHFIELD_HAVE_BACKTRACE
        void* frames[4];
        backtrace(frames, 4);
#endif
#ifndef __EMSCRIPTEN__  // a web page has no signal stack (a fault there stops the page's script)
        stack_t stack{};
        stack.ss_sp = g_alternateStack;
        stack.ss_size = sizeof g_alternateStack;
        sigaltstack(&stack, nullptr);  // a stack overflow still gets its report
#endif
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_ONSTACK;
        for (int signal : kFatalSignals) sigaction(signal, &action, nullptr);
    });
    return *g_reporter;
}

LocalCrashReporter* LocalCrashReporter::Installed() {
    return g_reporter;
}

void LocalCrashReporter::SetCustomKey(const std::string& key, const std::string& value) {
    std::lock_guard lock(g_writeMutex);
    int count = g_slotCount.load(std::memory_order_relaxed);
    char cut[kMaxKeyLength];
    CopyCut(cut, sizeof cut, key);
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(g_slots[i].key, cut) == 0) {
            CopyCut(g_slots[i].value, kMaxValueLength, value);
            return;
        }
    }
    if (count >= kMaxKeys) {
        LogError("Crash reports: more than " + std::to_string(kMaxKeys) + " custom keys; \"" + key +
                 "\" is not kept");
        return;
    }
    std::memcpy(g_slots[count].key, cut, sizeof cut);
    CopyCut(g_slots[count].value, kMaxValueLength, value);
    // Published after the slot is written, so a crash report never reads a half-made key.
    g_slotCount.store(count + 1, std::memory_order_release);
}

std::string LocalCrashReporter::CustomKey(const std::string& key) const {
    std::lock_guard lock(g_writeMutex);
    char cut[kMaxKeyLength];
    CopyCut(cut, sizeof cut, key);
    int count = g_slotCount.load(std::memory_order_relaxed);
    for (int i = 0; i < count; ++i)
        if (std::strcmp(g_slots[i].key, cut) == 0) return g_slots[i].value;
    return "";
}

std::string LocalCrashReporter::FileNameFor(long long secondsSinceEpoch) {
    char name[64];
    AppendFileName(name, secondsSinceEpoch);
    return name;
}

}  // namespace gf
