#include "app/stop_signal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace gf::app {
namespace {

using namespace std::chrono_literals;

// The exit status of `child` once it ended within `limit`, else -1 (and it is killed).
int WaitFor(pid_t child, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(20ms);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}

TEST(StopSignal, ASignalIsSeenAndEndsAProgramThatNeverLooksAtIt) {
    // A main thread that never looks again (stuck in a call) is ended by the watch after the grace.
    const pid_t stuck = ::fork();
    ASSERT_GE(stuck, 0);
    if (stuck == 0) {
        StopSignal watch;
        ::kill(::getpid(), SIGTERM);
        for (;;) ::pause();
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitFor(stuck, 30s), 128 + SIGTERM);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::duration<double>(StopSignal::kGraceSeconds * 0.9));

    // One that looks stops cleanly, with its own status, and the watch does not interfere.
    const pid_t clean = ::fork();
    ASSERT_GE(clean, 0);
    if (clean == 0) {
        int code = 1;
        {
            StopSignal watch;
            ::kill(::getpid(), SIGTERM);
            for (int i = 0; i < 500 && !StopSignal::Requested(); ++i) std::this_thread::sleep_for(2ms);
            if (StopSignal::Requested()) code = 7;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(StopSignal::kGraceSeconds + 0.5));
        ::_exit(code);
    }
    EXPECT_EQ(WaitFor(clean, 30s), 7);
}

}  // namespace
}  // namespace gf::app
