#pragma once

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
class IPlayerLock;
}

namespace gf::app {

class PointerRecorder;
class AppWindow;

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
    // Drivers run before every frame in the order added (a replay driver from --replay comes first).
    void AddDriver(std::unique_ptr<FrameDriver> driver) { _drivers.push_back(std::move(driver)); }

    // Runs the program; returns the process exit code.
    int Run();

    const Options& GetOptions() const { return _options; }
    // The engine while Run runs (drivers and builders get it passed as well); null otherwise.
    Engine* GetEngine() const { return _engine.get(); }

    // Asks the loop to end after the current frame; safe from a signal handler.
    static void RequestStop();

private:
    // Another program plays on the data folder: say so (on screen in a window) and start no play.
    int RunOpenElsewhere(const std::filesystem::path& dataDir);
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

    Options _options;
    SceneBuilder _sceneBuilder;
    std::vector<std::unique_ptr<FrameDriver>> _drivers;
    std::unique_ptr<IPlayerLock> _playerLock;
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<AppWindow> _window;
    std::unique_ptr<PointerRecorder> _recorder;
    bool _closeRequested = false;
    std::optional<double> _bootFrameMs;
};

}  // namespace gf::app
