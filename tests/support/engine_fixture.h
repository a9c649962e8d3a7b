#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/event_system.h"

namespace gf::test {

// The build's assets folder (levels, records, fonts, generated pictures and sounds).
inline std::filesystem::path AssetsDir() {
    return GLYPHFIELD_TEST_ASSETS_DIR;
}
inline std::filesystem::path SourceDir() {
    return GLYPHFIELD_TEST_SOURCE_DIR;
}
inline std::filesystem::path BinaryDir() {
    return GLYPHFIELD_TEST_BINARY_DIR;
}

// A fresh, empty folder below the system temp folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// An engine with an in-memory store and the build's assets, stepped with a fixed delta.
std::unique_ptr<Engine> MakeTestEngine(std::uint64_t seed = 1);

// Steps frames of `dt` until `done` holds, for at most `seconds` of game time; true when it held.
inline bool StepUntil(Engine& engine, const std::function<bool()>& done, double seconds = 10,
                      double dt = 1.0 / 60.0) {
    for (int i = 0, frames = static_cast<int>(seconds / dt + 0.5); i < frames; ++i) {
        if (done()) return true;
        engine.Frame(dt);
    }
    return done();
}

// A player's tap at the screen point `at`, through the event system: a press, a frame, a release
// and a frame.
inline void Press(Engine& engine, Vec2 at, double dt = 1.0 / 60.0) {
    auto& events = EventSystem::Of(engine);
    events.QueuePointer(PointerEventKind::Down, 0, at);
    engine.Frame(dt);
    events.QueuePointer(PointerEventKind::Up, 0, at);
    engine.Frame(dt);
}

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine(MakeTestEngine()) {}
    Scene& scene() { return engine->ActiveScene(); }
    Object* Create(const char* name, Object* parent = nullptr) { return scene().CreateObject(name, parent); }
    // Runs `frames` frames of `dt` seconds each.
    void Step(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) engine->Frame(dt);
    }
    // Runs frames of `dt` until `seconds` of game time have passed.
    void StepSeconds(double seconds, double dt = 1.0 / 60.0) {
        int frames = static_cast<int>(seconds / dt + 0.5);
        Step(frames, dt);
    }
    bool StepUntil(const std::function<bool()>& done, double seconds = 10, double dt = 1.0 / 60.0) {
        return test::StepUntil(*engine, done, seconds, dt);
    }
    // A tap in the middle of `object`.
    void Press(Object& object) { test::Press(*engine, object.Rect().WorldPosition().xy()); }

    std::unique_ptr<Engine> engine;
};

}  // namespace gf::test
