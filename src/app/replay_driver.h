#pragma once

#include <cstddef>
#include <vector>

#include "app/frame_driver.h"
#include "app/pointer_record.h"

namespace gf::app {

// Feeds recorded pointer events to the event system: before each frame, every record whose time
// has come (t <= the frame's game time) is queued, converted to screen pixels.
class ReplayDriver final : public FrameDriver {
public:
    explicit ReplayDriver(std::vector<PointerRecord> records) : _records(std::move(records)) {}

    void BeforeFrame(Engine& engine, double frameTime) override;
    bool Finished() const { return _next >= _records.size(); }
    std::size_t Remaining() const { return _records.size() - _next; }

private:
    std::vector<PointerRecord> _records;
    std::size_t _next = 0;
};

}  // namespace gf::app
