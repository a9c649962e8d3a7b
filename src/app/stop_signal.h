#pragma once

#include <memory>

namespace gf::app {

// SIGINT and SIGTERM ask the program to stop: the frame loop sees the request after the current
// frame and shuts down cleanly. Should the program not be done within kGraceSeconds (a main thread
// stuck in a call that never returns), a watch thread logs it and ends the process, so a signal
// ends the game at any point.
class StopSignal {
public:
    static constexpr double kGraceSeconds = 5.0;

    // Installs the handlers and starts the watch; `Finished` or the destructor stops it.
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    static bool Requested();
    // Asks for a stop as a signal does; safe from a signal handler.
    static void Request();
    static void Clear();

private:
    struct Watch;
    std::unique_ptr<Watch> _watch;
};

}  // namespace gf::app
