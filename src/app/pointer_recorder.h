#pragma once

#include <filesystem>
#include <fstream>

#include "app/pointer_record.h"

namespace gf {
class Engine;
}

namespace gf::app {

// Writes the pointer events a person makes, one JSON line each, in the replay format.
class PointerRecorder {
public:
    explicit PointerRecorder(const std::filesystem::path& path);
    bool IsOpen() const { return _out.is_open() && _out.good(); }
    // `frameTime` is the game time of the frame that handles the event.
    void Record(Engine& engine, PointerEventKind kind, int pointerId, Vec2 screenPosition, double frameTime);
    int Count() const { return _count; }

private:
    std::ofstream _out;
    int _count = 0;
};

}  // namespace gf::app
