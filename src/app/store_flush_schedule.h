#pragma once

#include <cstddef>
#include <cstdint>

namespace gf::app {

// When a browser page copies its data folder to the browser's persistent storage (an asynchronous
// copy that only one at a time may run). A copy starts as soon as the store's changes have reached
// the file, so a finished level is kept even if the browser is killed a moment later; besides, every
// `periodSeconds` for the files that workers append to (analytics, telemetry, the log).
class StoreFlushSchedule {
public:
    explicit StoreFlushSchedule(double periodSeconds) : _period(periodSeconds) {}

    // Asked after every frame and from a timer while the page is hidden: true when a copy should
    // start now. `storeRevision` goes up with every change of the store; `pendingWrites` counts the
    // changes not yet in the file.
    bool ShouldStart(std::uint64_t storeRevision, std::size_t pendingWrites, double now);
    // The copy asked for has finished (successfully or not: a failed one is tried again later).
    void Finished(bool ok, double now);
    bool InFlight() const { return _inFlight; }

private:
    double _period;
    bool _inFlight = false;
    bool _started = false;
    std::uint64_t _copiedRevision = 0;   // the store revision the last started copy holds
    std::uint64_t _startingRevision = 0;
    double _lastStart = 0;
    double _retryAfter = 0;
};

}  // namespace gf::app
