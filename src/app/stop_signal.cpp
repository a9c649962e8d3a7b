#include "app/stop_signal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "engine/log/log.h"

namespace gf::app {

namespace {

std::atomic<bool> g_requested{false};
// The write end of the watch's pipe while a watch runs; -1 otherwise.
std::atomic<int> g_wakeFd{-1};

void Wake() {
    const int fd = g_wakeFd.load();
    if (fd < 0) return;
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(fd, &byte, 1);  // a full pipe has woken the watch already
}

extern "C" void OnStopSignal(int) {
    const int saved = errno;
    g_requested.store(true);
    Wake();
    errno = saved;
}

}  // namespace

struct StopSignal::Watch {
    int pipe[2] = {-1, -1};
    std::atomic<bool> finished{false};
    std::thread thread;

    void Run() {
        // Sleeps until a signal (or the end of the program) writes to the pipe.
        for (;;) {
            char byte;
            const ssize_t n = ::read(pipe[0], &byte, 1);
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        if (finished.load()) return;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(kGraceSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (finished.load()) return;
            pollfd wait{pipe[0], POLLIN, 0};
            ::poll(&wait, 1, 50);
            if (wait.revents & POLLIN) {
                char byte;
                [[maybe_unused]] ssize_t ignored = ::read(pipe[0], &byte, 1);
            }
        }
        if (finished.load()) return;
        LogError("Glyphfield did not stop within " + std::to_string(static_cast<int>(kGraceSeconds)) +
                 " s of the stop signal; it ends now");
        std::_Exit(128 + SIGTERM);
    }
};

StopSignal::StopSignal() : _watch(std::make_unique<Watch>()) {
    g_requested.store(false);
#ifdef __EMSCRIPTEN__
    // A web page gets no signals, and its pipes never block: a watch there would read "end of
    // file" at once and end the page's game after the grace time.
    return;
#endif
    if (::pipe2(_watch->pipe, O_CLOEXEC) == 0) {
        ::fcntl(_watch->pipe[1], F_SETFL, O_NONBLOCK);
        g_wakeFd.store(_watch->pipe[1]);
        _watch->thread = std::thread([watch = _watch.get()] { watch->Run(); });
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

StopSignal::~StopSignal() {
    _watch->finished.store(true);
    if (_watch->thread.joinable()) {
        const char byte = 0;
        [[maybe_unused]] ssize_t ignored = ::write(_watch->pipe[1], &byte, 1);
        _watch->thread.join();
    }
    g_wakeFd.store(-1);
    for (int fd : _watch->pipe)
        if (fd >= 0) ::close(fd);
}

bool StopSignal::Requested() {
    return g_requested.load();
}

void StopSignal::Request() {
    g_requested.store(true);
}

void StopSignal::Clear() {
    g_requested.store(false);
}

}  // namespace gf::app
