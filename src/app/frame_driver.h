#pragma once

namespace gf {
class Engine;
}

namespace gf::app {

// Something that acts on the game before each frame: a replay feeding recorded pointer events, an
// automatic player. The App calls every driver, in the order they were added, before each frame.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // `frameTime` is the unscaled game time the coming frame will have (its delta included).
    virtual void BeforeFrame(Engine& engine, double frameTime) = 0;
    // Called after each frame with the CPU time the frame took, from its update to its rendered image.
    virtual void AfterFrame(Engine& /*engine*/, double /*cpuSeconds*/) {}
    // A driver that is done may ask the program to end (after the current frame).
    virtual bool WantsExit() const { return false; }
    // What the run should exit with on the driver's account: non-zero when it failed.
    virtual int ExitCode() const { return 0; }
};

}  // namespace gf::app
