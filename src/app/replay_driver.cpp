#include "app/replay_driver.h"

#include "app/canvas_coordinates.h"
#include "engine/ui/event_system.h"

namespace gf::app {

void ReplayDriver::BeforeFrame(Engine& engine, double frameTime) {
    // A little slack: a fixed step summed over many frames drifts below the recorded times.
    constexpr double kSlack = 1e-6;
    auto& events = EventSystem::Of(engine);
    while (_next < _records.size() && _records[_next].t <= frameTime + kSlack) {
        const auto& r = _records[_next++];
        events.QueuePointer(r.kind, r.id, ReferenceToScreen(engine, r.position));
    }
}

}  // namespace gf::app
