#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_driver.h"
#include "app/options.h"
#include "engine/core/math.h"

namespace gf {
class Engine;
class FrameClock;
class IPlayerLock;
}

namespace gf::app {

class PointerRecorder;
class AppWindow;
class StopSignal;

// The program: opens the data directory, the log and the store, the window (or none when
// headless), the audio device, builds the start scene and runs the frame loop
// (clock -> window events -> drivers -> engine frame) until the window closes, a signal arrives,
// the frame count is reached or the screenshot / scene dump has been taken.
class App {
public:
    using SceneBuilder = std::function<void(Engine&)>;

    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Replaces the start scene (BuildStartScene by default). Call before Run.
    void SetSceneBuilder(SceneBuilder builder) { _sceneBuilder = std::move(builder); }
    // Makes the one-player lock of the data folder (the desktop's lock file by default; a browser
    // page has its own). Call before Run or Begin.
    using PlayerLockMaker = std::function<std::unique_ptr<IPlayerLock>(const std::filesystem::path& dataDir)>;
    void SetPlayerLockMaker(PlayerLockMaker maker) { _playerLockMaker = std::move(maker); }
    // Drivers run before every frame in the order added (a replay driver from --replay comes first).
    void AddDriver(std::unique_ptr<FrameDriver> driver) { _drivers.push_back(std::move(driver)); }

    // Runs the program; returns the process exit code.
    int Run();
    // Run in steps, for a host that owns the frame loop (a browser calls Step once a display frame):
    // Begin opens everything (false: it failed, ExitCode says how); Step runs one frame (false:
    // the run is over); Finish takes a pending capture, closes everything and returns the exit code.
    bool Begin();
    bool Step();
    int Finish();
    int ExitCode() const { return _exitCode; }
    // The program going to the background (a hidden browser tab) or coming back, told by its host:
    // held pointers are let go and the application pauses or resumes, as for a window's focus.
    void SetInBackground(bool background);

    const Options& GetOptions() const { return _options; }
    // The engine while Run runs (drivers and builders get it passed as well); null otherwise.
    Engine* GetEngine() const { return _engine.get(); }

    // Asks the loop to end after the current frame; safe from a signal handler.
    static void RequestStop();

private:
    // The outside services as the game ships them: local files in the data folder.
    void AddLocalServices(const std::filesystem::path& dataDir);
    bool OpenWindow();
    // Notes the first frames of the boot and the main scene; true once the main one has been shown.
    bool ReportStartup(const std::string& sceneName);
    void PumpWindowEvents(double frameTime);
    // The window going to the background or coming back is the application's pause and resume.
    void PostPaused(bool paused);
    void FeedPointer(int kind, int pointerId, float x, float y, double frameTime);
    bool Capture();
    void RefreshScreenSize();
    // Sets the screen's size and the safe area that --safe-area asks for.
    void SetScreenSize(Vec2 pixels);
    void Shutdown();
    // Another program plays on the data folder: say so (on screen in a window) and start no play.
    int RunOpenElsewhere(const std::filesystem::path& dataDir);
    // Sleeps out the rest of a window frame's period.
    void PaceWindowFrame();

    Options _options;
    SceneBuilder _sceneBuilder;
    std::vector<std::unique_ptr<FrameDriver>> _drivers;
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<AppWindow> _window;
    std::unique_ptr<PointerRecorder> _recorder;
    bool _closeRequested = false;
    std::optional<double> _bootFrameMs;
    // The run's state between Begin and Finish.
    std::chrono::steady_clock::time_point _runStart;
    std::chrono::steady_clock::time_point _frameStart;
    std::unique_ptr<FrameClock> _clock;
    std::unique_ptr<StopSignal> _stopSignal;
    PlayerLockMaker _playerLockMaker;
    std::unique_ptr<IPlayerLock> _playerLock;
    std::chrono::steady_clock::time_point _lastFrameEnd;
    int _exitCode = 0;
    int _framesRun = 0;
    bool _capture = false;
    bool _captured = false;
    // Game time from which --at counts: 0, or the first frame the --after object was active on.
    std::optional<double> _atOrigin;
};

}  // namespace gf::app
