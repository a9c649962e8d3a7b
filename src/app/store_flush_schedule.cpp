#include "app/store_flush_schedule.h"

namespace gf::app {

bool StoreFlushSchedule::ShouldStart(std::uint64_t storeRevision, std::size_t pendingWrites, double now) {
    if (_inFlight || now < _retryAfter) return false;
    const bool storeChanged = storeRevision != _copiedRevision && pendingWrites == 0;
    const bool due = !_started || now - _lastStart >= _period;
    if (!storeChanged && !due) return false;
    _inFlight = true;
    _started = true;
    _lastStart = now;
    // A change still on its way to the file is copied by the copy after the one it lands before.
    _startingRevision = pendingWrites == 0 ? storeRevision : _copiedRevision;
    return true;
}

void StoreFlushSchedule::Finished(bool ok, double now) {
    _inFlight = false;
    if (ok)
        _copiedRevision = _startingRevision;
    else
        _retryAfter = now + _period;  // no copy a frame while the storage refuses
}

}  // namespace gf::app
