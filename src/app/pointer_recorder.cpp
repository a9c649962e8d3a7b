#include "app/pointer_recorder.h"

#include "app/canvas_coordinates.h"
#include "engine/log/log.h"

namespace gf::app {

PointerRecorder::PointerRecorder(const std::filesystem::path& path) : _out(path, std::ios::trunc) {
    if (!_out) LogError("Record: cannot write " + path.string() + "; this session is not recorded");
}

void PointerRecorder::Record(Engine& engine, PointerEventKind kind, int pointerId, Vec2 screenPosition,
                             double frameTime) {
    if (!IsOpen()) return;
    PointerRecord r{frameTime, kind, ScreenToReference(engine, screenPosition), pointerId};
    // Flushed per line so a crash or a kill keeps what was played.
    _out << FormatPointerRecord(r) << '\n' << std::flush;
    ++_count;
}

}  // namespace gf::app
