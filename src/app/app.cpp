#include "app/app.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>
#include <thread>

#include "app/app_window.h"
#include "app/open_elsewhere_screen.h"
#include "app/pointer_recorder.h"
#include "app/replay_driver.h"
#include "app/scene_dump.h"
#include "app/start_scene.h"
#include "app/stop_signal.h"
#include "app/stored_progress.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/application_lifecycle.h"
#include "engine/core/data_directory.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/decode/picture_cache.h"
#include "engine/files/data_files.h"
#include "engine/files/player_lock.h"
#include "engine/log/log.h"
#include "engine/render/render_system.h"
#include "engine/systems/engine_systems.h"
#include "engine/text/font_library.h"
#include "engine/time/frame_clock.h"
#include "engine/time/thread_cpu_time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/screen.h"
#include "local_services/local_analytics_service.h"
#include "local_services/local_app_update_service.h"
#include "local_services/local_crash_reporter.h"
#include "local_services/local_notification_permission_service.h"
#include "local_services/local_performance_telemetry_service.h"
#include "local_services/local_push_messaging_service.h"
#include "local_services/local_remote_config_service.h"
#include "ui/theme.h"

namespace gf::app {

namespace {

// Taken while the program's statics are set up, just before main: the start of a start-up report.
const auto kProcessStart = std::chrono::steady_clock::now();

// Measured on the steady clock, so a change of the system's time during start-up cannot distort
// the report.
double MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart)
        .count();
}

// Without vsync (Xvfb, software rendering) the loop would spin; this keeps a window run near 120 fps.
constexpr double kMinFrameSeconds = 1.0 / 120.0;
// Frames of a fixed step add up to a little less than the wanted time.
constexpr double kTimeSlack = 1e-6;

}  // namespace

// BuildStartScene stands until SetSceneBuilder replaces it; Run calls whichever is set at that
// time.
App::App(Options options) : _options(std::move(options)), _sceneBuilder(BuildStartScene) {}

// After a finished Run this is a second Shutdown over pointers that are already null. It matters
// when Run was left by an exception or was not called.
App::~App() {
    Shutdown();
}

void App::RequestStop() {
    StopSignal::Request();
}

int App::Run() {
    if (!Begin()) return _exitCode;
    while (Step()) {
        const bool lastFrame = _options.frames && _framesRun >= *_options.frames;
        if (_window && !lastFrame) PaceWindowFrame();
    }
    return Finish();
}

bool App::Begin() {
    _runStart = std::chrono::steady_clock::now();
    // Lives to the end of the run: a stop signal ends the program from here on, at any point.
    _stopSignal = std::make_unique<StopSignal>();
    if (!_options.headless) AppWindow::PrepareEnvironment();

    auto dataDir = ResolveDataDirectory(_options.dataDir);
    if (std::string error = MakeFolders(dataDir); !error.empty())
        LogError("Cannot create the data folder " + dataDir.string() + ": " + error);
    // Taken before anything in the folder is opened: a second program reads and writes nothing of
    // the first one's files but a line in the shared log.
    _playerLock = _playerLockMaker ? _playerLockMaker(dataDir) : MakeFolderPlayerLock(dataDir);
    const IPlayerLock::State lock = _playerLock->Take();
    Log::Get().OpenFile(dataDir / "glyphfield.log");
    if (lock == IPlayerLock::State::Elsewhere) {
        _exitCode = RunOpenElsewhere(dataDir);
        _stopSignal.reset();
        return false;
    }
    if (lock == IPlayerLock::State::Unknown)
        LogInfo("The data folder cannot be locked (" + _playerLock->Detail() +
                "); a second Glyphfield on it would not be noticed");
    LocalCrashReporter::Install(dataDir / "crashes");

    Engine::Options engineOptions;
    engineOptions.dataDirectory = dataDir;
    engineOptions.seed = _options.seedGiven ? _options.seed : std::random_device{}();
    engineOptions.storeWriting = StoreWriting::OnWorker;
    _engine = std::make_unique<Engine>(engineOptions, CreateEngineSystems);
    Engine& engine = *_engine;
    // What support asks first: where the player stands.
    LogInfo("Glyphfield starting: data in " + dataDir.string() + ", seed " + std::to_string(engineOptions.seed) +
            (_options.headless ? ", headless" : "") + ", " + DescribeStoredProgress(engine.Store()));
    AddLocalServices(dataDir);

    // Our own handlers above decide what SIGINT and SIGTERM do.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    _capture = _options.screenshot || _options.dumpScene;
    auto& render = RenderSystem::Of(engine);
    // Text is laid out headless too: the fonts open on the decode worker, while the window is being
    // made or the first frames run, so no frame of play reads a font file.
    for (const char* font : {kTheme.fonts.bold, kTheme.fonts.regular}) FontLibrary::Of(engine).Prefetch(font);
    if (_options.headless) {
        SetScreenSize({static_cast<float>(_options.windowWidth), static_cast<float>(_options.windowHeight)});
        if (_options.screenshot)
            render.SetBackend(
                std::make_unique<OffscreenRenderer>(_options.windowWidth, _options.windowHeight));
        else
            render.SetBackend(std::make_unique<NullRenderer>(_options.windowWidth, _options.windowHeight));
    } else {
        // Pictures are decoded on the decode worker from the moment an image names one: no frame
        // of the window reads a file.
        PictureCache::Of(engine).SetDecodeAhead(true);
        if (!OpenWindow()) {
            Shutdown();
            _exitCode = 1;
            return false;
        }
#ifdef __EMSCRIPTEN__
        // A web page's sound (Web Audio) lives on the page's own thread and opens there at once.
        AudioMixer::Of(engine).OpenDevice();
#else
        AudioMixer::Of(engine).OpenDeviceInBackground(engine);
#endif
    }
    EventSystem::Of(engine);
    if (_options.record) _recorder = std::make_unique<PointerRecorder>(*_options.record);
    if (_options.replay) {
        auto records = LoadPointerRecords(*_options.replay);
        if (!records) {
            // Playing on without the asked-for input would pass for a replay that did nothing.
            Shutdown();
            _exitCode = 2;
            return false;
        }
        LogInfo("Replaying " + std::to_string(records->size()) + " pointer events from " + *_options.replay);
        _drivers.insert(_drivers.begin(), std::make_unique<ReplayDriver>(std::move(*records)));
    }

    // A fixed-step run switches scenes on the same frame every time, so replays and screenshots
    // at a game time see the same game.
    engine.Scenes().SetWaitForPrepare(_options.fixedDt.has_value() || _options.headless);
    _sceneBuilder(engine);

    if (_options.fixedDt)
        _clock = std::make_unique<FixedStepClock>(*_options.fixedDt);
    else if (_options.headless)
        _clock = std::make_unique<FixedStepClock>(1.0 / 60.0);  // nothing to keep pace with
    else
        _clock = std::make_unique<RealClock>();

    // Game time from which --at counts: 0, or the first frame the --after object was active on.
    if (!_options.after) _atOrigin = 0.0;
    return true;
}

bool App::Step() {
    if (StopSignal::Requested() || _closeRequested) return false;
    if (_options.frames && _framesRun >= *_options.frames) return false;
    Engine& engine = *_engine;
    _frameStart = std::chrono::steady_clock::now();
    double dt = _clock->NextDelta();
    double frameTime = engine.GetTime().UnscaledTime() + dt;
    if (_window) PumpWindowEvents(frameTime);
    for (auto& driver : _drivers) driver->BeforeFrame(engine, frameTime);
    // The frame's own work: a deterministic run that waits here for a scene's preparation
    // on the loading worker does not count the wait.
    const double cpuStart = ThreadCpuSeconds();
    engine.Frame(dt);
    _lastFrameEnd = std::chrono::steady_clock::now();
    const double cpuSeconds = ThreadCpuSeconds() - cpuStart;
    for (auto& driver : _drivers) driver->AfterFrame(engine, cpuSeconds);
    if (_framesRun == 0) {
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _runStart).count();
        LogInfo("First frame done " + std::to_string(static_cast<int>(std::lround(ms))) + " ms after start");
    }
    ++_framesRun;
    if (_options.reportStartup && ReportStartup(engine.ActiveScene().Name())) return false;

    bool lastFrame = _options.frames && _framesRun >= *_options.frames;
    if (_capture && !_atOrigin) {
        Object* awaited = engine.ActiveScene().Find(*_options.after);
        if (awaited && awaited->ActiveInHierarchy()) {
            _atOrigin = engine.GetTime().UnscaledTime();
            std::string line = "--after: ";
            line.append(*_options.after).append(" active at ").append(std::to_string(*_atOrigin)).append(" s");
            LogInfo(line);
        }
    }
    if (_capture && _atOrigin) {
        bool due = _options.at ? engine.GetTime().UnscaledTime() + kTimeSlack >= *_atOrigin + *_options.at
                               : (lastFrame || !_options.frames);
        if (due) {
            _captured = true;
            if (!Capture()) _exitCode = 1;
            return false;
        }
    }
    if (engine.QuitRequested()) return false;
    for (auto& driver : _drivers)
        if (driver->WantsExit()) return false;
    return true;
}

void App::PaceWindowFrame() {
    // Without vsync (Xvfb, software rendering) the loop would spin. A person plays a fixed-step
    // window too (recordings): keep its game time near real time.
    double period = _options.fixedDt ? *_options.fixedDt : kMinFrameSeconds;
    auto spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - _frameStart).count();
    if (spent < period) std::this_thread::sleep_for(std::chrono::duration<double>(period - spent));
}

int App::Finish() {
    if (_capture && !_captured) {
        if (_options.at && !StopSignal::Requested() && !_closeRequested) {
            std::string when;
            if (_options.after) when.append(" after ").append(*_options.after);
            LogError("The run ended before --at " + std::to_string(*_options.at) + " s" + when +
                     "; nothing was captured");
            _exitCode = 1;
        } else if (!_options.at) {
            if (!Capture()) _exitCode = 1;
        }
    }
    for (auto& driver : _drivers)
        if (_exitCode == 0) _exitCode = driver->ExitCode();
    if (_window) {
        // The player sees the program end here: saving, freeing and closing the sound device
        // (tens of milliseconds) follow with no window on the screen, and the sound fades out.
        _window->Hide();
        AudioMixer::Of(*_engine).FadeOut();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _lastFrameEnd).count();
        LogInfo("Window closed " + std::to_string(static_cast<int>(std::lround(ms))) + " ms after the last frame");
    }
    if (StopSignal::Requested()) LogInfo("Glyphfield stopping on a signal");
    LogInfo("Glyphfield stopped after " + std::to_string(_framesRun) + " frames");
    Shutdown();
    return _exitCode;
}

int App::RunOpenElsewhere(const std::filesystem::path& dataDir) {
    LogError("Glyphfield is already open on the data folder " + dataDir.string() + " (" +
             _playerLock->Detail() + "); this one does not start play");
    _playerLock.reset();
#ifdef __EMSCRIPTEN__
    // A web page says so in the page itself (web/shell.html); its frames cannot wait in a loop here.
    const bool ownScreen = false;
#else
    const bool ownScreen = !_options.headless;
#endif
    if (!ownScreen) {
        Shutdown();
        return kExitOpenElsewhere;
    }
    // Nothing of the folder: an in-memory store, no services, no crash reports.
    Engine::Options engineOptions;
    engineOptions.seed = _options.seedGiven ? _options.seed : 1;
    _engine = std::make_unique<Engine>(engineOptions, CreateEngineSystems);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!OpenWindow()) {
        Shutdown();
        return 1;
    }
    EventSystem::Of(*_engine);
    BuildOpenElsewhereScene(*_engine);
    std::unique_ptr<FrameClock> clock;
    if (_options.fixedDt)
        clock = std::make_unique<FixedStepClock>(*_options.fixedDt);
    else
        clock = std::make_unique<RealClock>();
    int framesRun = 0;
    bool captured = false;
    int exitCode = kExitOpenElsewhere;
    while (!StopSignal::Requested() && !_closeRequested && !_engine->QuitRequested()) {
        if (_options.frames && framesRun >= *_options.frames) break;
        const auto frameStart = std::chrono::steady_clock::now();
        const double dt = clock->NextDelta();
        PumpWindowEvents(_engine->GetTime().UnscaledTime() + dt);
        _engine->Frame(dt);
        ++framesRun;
        for (auto& driver : _drivers) driver->BeforeFrame(*_engine, _engine->GetTime().UnscaledTime());
        bool driverDone = false;
        for (auto& driver : _drivers) {
            driver->AfterFrame(*_engine, 0);
            driverDone = driverDone || driver->WantsExit();
        }
        if (driverDone) break;
        // A screenshot of this screen is taken after its first few frames (text lays out on the first).
        if ((_options.screenshot || _options.dumpScene) && framesRun >= (_options.frames ? *_options.frames : 3)) {
            captured = true;
            if (!Capture()) exitCode = 1;
            break;
        }
        auto spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
        if (spent < kMinFrameSeconds) std::this_thread::sleep_for(std::chrono::duration<double>(kMinFrameSeconds - spent));
    }
    if ((_options.screenshot || _options.dumpScene) && !captured && !Capture()) exitCode = 1;
    LogInfo("Glyphfield stopped: the data folder is in use by another Glyphfield");
    Shutdown();
    return exitCode;
}

// Registers each service under its interface, so the game asks for the interface and stays unaware
// of the local versions. Most of their files sit in the data folder; the remote configuration can
// be read from another path.
void App::AddLocalServices(const std::filesystem::path& dataDir) {
    Engine& engine = *_engine;
    LocalRemoteConfigService::Settings remote;
    remote.file = _options.remoteConfig ? std::filesystem::path(*_options.remoteConfig)
                                        : dataDir / "remote_config.json";
    remote.latencySeconds = _options.remoteConfigLatency;
    engine.AddSystemAs<IRemoteConfigService>(std::make_unique<LocalRemoteConfigService>(remote));
    engine.AddSystemAs<IAnalyticsService>(std::make_unique<LocalAnalyticsService>(
        LocalAnalyticsService::Settings{dataDir / "analytics.jsonl"}));
    engine.AddSystemAs<IPerformanceTelemetryService>(std::make_unique<LocalPerformanceTelemetryService>(
        LocalPerformanceTelemetryService::Settings{dataDir / "telemetry.jsonl"}));
    // AddSystemAs hands back the interface. The cast is exact, because the object was created as
    // this type in the same expression, and the local type is needed to set the restart action.
    auto& updates = static_cast<LocalAppUpdateService&>(
        engine.AddSystemAs<IAppUpdateService>(std::make_unique<LocalAppUpdateService>(
            engine, LocalAppUpdateService::Settings{dataDir / "update.json"})));
    // Captures the engine that owns the service holding this action, not App.
    updates.SetRestartAction([&engine] { RestartMainScene(engine); });
    engine.AddSystemAs<IPushMessagingService>(
        std::make_unique<LocalPushMessagingService>(engine, LocalPushMessagingService::Settings{dataDir}));
    auto& permission =
        static_cast<LocalNotificationPermissionService&>(engine.AddSystemAs<INotificationPermissionService>(
            std::make_unique<LocalNotificationPermissionService>(engine,
                                                                 dataDir / "notification_permission.json")));
    // Text that names no known status leaves the service's own status in place.
    if (_options.notificationPermission)
        if (auto status = NotificationPermissionStatusFromString(*_options.notificationPermission))
            permission.SetStatus(*status);
}

// Called after every frame of a run that reports its start-up. The return value tells the loop
// that the report is written and the run can end.
bool App::ReportStartup(const std::string& sceneName) {
    // Only the first boot frame sets the time; later ones find it filled in.
    if (!_bootFrameMs && sceneName == "Boot") _bootFrameMs = MillisecondsSinceStart();
    if (sceneName != "Main") return false;
    const double mainMs = MillisecondsSinceStart();
    char line[200];
    // A run that had no boot frame reports 0.0 for it.
    std::snprintf(
        line, sizeof line,
        "startup: first boot frame %.1f ms, first main-scene frame %.1f ms after process start (%s)",
        _bootFrameMs.value_or(0), mainMs, _window ? "window" : "headless");
    // Goes to standard output as well as to the log, flushed at once so that a program reading the
    // pipe gets it without waiting for the exit.
    std::printf("%s\n", line);
    std::fflush(stdout);
    LogInfo(line);
    return true;
}

// Opens the window, makes its renderer and hands that to the render system, timing both parts. On
// false the cause has been logged and the caller must run Shutdown, since `_window` may already be
// set.
bool App::OpenWindow() {
    std::string error;
    const double openStart = MillisecondsSinceStart();
    _window = AppWindow::Open("Glyphfield", _options.windowWidth, _options.windowHeight, error);
    if (!_window) {
        LogError("Cannot open a window: " + error + " (--headless runs without a display)");
        return false;
    }
    const double windowDone = MillisecondsSinceStart();
    auto backend = std::make_unique<WindowRenderer>(_window->Handle());
    if (!backend->IsValid()) {
        LogError("Cannot draw into the window: " + std::string(SDL_GetError()));
        return false;
    }
    const double rendererDone = MillisecondsSinceStart();
    const char* driver = SDL_GetCurrentVideoDriver();
    Vec2 pixels = _window->DrawableSize();
    char took[96];
    std::snprintf(took, sizeof took, "; video and window %.1f ms, renderer %.1f ms", windowDone - openStart,
                  rendererDone - windowDone);
    LogInfo("Window open: " + std::to_string(static_cast<int>(pixels.x)) + "x" +
            std::to_string(static_cast<int>(pixels.y)) + " pixels, video driver " + (driver ? driver : "?") +
            ", " + backend->Description() + took);
    if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy"))
        LogInfo("No display found: the window is not visible (--headless runs without one on purpose)");
    // The renderer is handed over before the screen gets its size, so whatever reacts to the size
    // finds a renderer in place.
    RenderSystem::Of(*_engine).SetBackend(std::move(backend));
    RefreshScreenSize();
    return true;
}

// Used at opening and at every resize. The input side gets both sizes because the mouse reports
// window points while the game works in pixels: on a 2x display a 360-point width is 720 pixels.
void App::RefreshScreenSize() {
    if (!_window) return;
    Vec2 drawable = _window->DrawableSize();
    _window->Input().SetSizes(_window->WindowSize(), drawable);
    auto& screen = Screen::Of(*_engine);
    // An empty drawable is ignored, so the layout keeps its last usable size. An unchanged size is
    // skipped as well, because SDL can report one resize with two events.
    if (drawable.x > 0 && drawable.y > 0 && !(screen.Size() == drawable)) SetScreenSize(drawable);
}

// Sizes in pixels. The safe area is worked out again from the insets each time, so it follows a
// resize.
void App::SetScreenSize(Vec2 pixels) {
    auto& screen = Screen::Of(*_engine);
    screen.SetSize(pixels);
    if (!_options.safeArea) return;
    const SafeAreaInsets& insets = *_options.safeArea;
    // A window resized below the insets gets an empty safe area, never a negative one.
    float left = static_cast<float>(insets.left), bottom = static_cast<float>(insets.bottom);
    // With insets of 100 at the top and 60 at the bottom, a 1080 by 1920 screen gets a safe area
    // that starts at y 60 and is 1760 high. The origin is the bottom left corner.
    float width = std::max(0.0f, pixels.x - left - static_cast<float>(insets.right));
    float height = std::max(0.0f, pixels.y - bottom - static_cast<float>(insets.top));
    screen.SetSafeArea({left, bottom, width, height});
}

// Empties SDL's queue once per frame. Pointer events go to the event system, while back presses
// and pauses are posted to the engine's main thread queue instead of running in the middle of the
// pump.
void App::PumpWindowEvents(double frameTime) {
    // PointerInput answers with nothing when an event means no pointer change, and that ends here.
    // The recorder gets the same values as the game, so a replay can repeat them.
    auto feed = [&](const std::optional<PointerInputEvent>& event) {
        if (!event) return;
        EventSystem::Of(*_engine).QueuePointer(event->kind, event->pointerId, event->screenPosition);
        if (_recorder)
            _recorder->Record(*_engine, event->kind, event->pointerId, event->screenPosition, frameTime);
    };
    auto& input = _window->Input();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Sets a flag only: the remaining events and this frame are still handled, and the
                // loop ends at its next check.
                _closeRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) RenderSystem::Of(*_engine).Invalidate();
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    RefreshScreenSize();
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                         e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    // Pressed pointers are let go before the pause is posted. Their real release
                    // may happen outside the window and never be reported, which would leave a
                    // button or a drag held.
                    for (auto& up : input.ReleaseAll()) feed(up);
                    PostPaused(true);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                           e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    PostPaused(false);
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    _closeRequested = true;
                }
                break;
            // Escape stands for a phone's back button, which SDL reports as AC_BACK.
            case SDL_KEYDOWN:
                // Key repeat is ignored, so holding the key counts as one press of back.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    _engine->MainThread().Post(
                        [engine = _engine.get()] { ApplicationLifecycle::Of(*engine).PressBack(); });
                break;
            // Touch input also arrives as emulated mouse events; the finger events stand for it.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID)
                    feed(input.MouseDown(e.button.button,
                                         {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    feed(input.MouseMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID)
                    feed(input.MouseUp(e.button.button,
                                       {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
                break;
            case SDL_FINGERDOWN:
                // SDL gives finger positions as fractions of the window from 0 to 1, not in points
                // like the mouse, so they go in through calls of their own.
                feed(input.FingerDown(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}));
                break;
            case SDL_FINGERMOTION:
                feed(input.FingerMove(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}));
                break;
            case SDL_FINGERUP:
                feed(input.FingerUp(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}));
                break;
            default:
                break;
        }
    }
}

void App::SetInBackground(bool background) {
    if (!_engine) return;
    if (background && _window) {
        for (auto& up : _window->Input().ReleaseAll())
            EventSystem::Of(*_engine).QueuePointer(up.kind, up.pointerId, up.screenPosition);
    }
    PostPaused(background);
}

void App::PostPaused(bool paused) {
    // A window that is minimised also loses its focus: the lifecycle reports only changes.
    _engine->MainThread().Post(
        [engine = _engine.get(), paused] { ApplicationLifecycle::Of(*engine).SetPaused(paused); });
}

// Writes the scene dump and the screenshot, whichever are asked for. One failing does not stop the
// other; the result is true only if all that was asked for was written.
bool App::Capture() {
    Engine& engine = *_engine;
    bool ok = true;
    if (_options.dumpScene) ok = WriteSceneDump(engine, *_options.dumpScene) && ok;
    if (_options.screenshot) {
        const std::filesystem::path path = *_options.screenshot;
        auto& render = RenderSystem::Of(engine);
        bool saved = false;
        if (_window && render.Backend()) {
            // The window's back buffer holds the frame only until Present: draw it again to read it.
            render.Draw(engine);
            saved = render.Backend()->SavePng(path);
        } else if (render.Backend()) {
            saved = render.Backend()->SavePng(path);
        }
        // Covers both a missing renderer and one that could not save: the scene is then rendered
        // afresh at the screen's size, apart from the current renderer.
        if (!saved) {
            Vec2 size = Screen::Of(engine).Size();
            saved = RenderSceneToPng(engine, static_cast<int>(size.x), static_cast<int>(size.y), path);
        }
        if (saved)
            LogInfo("Screenshot written to " + path.string());
        else
            LogError("Screenshot: cannot write " + path.string());
        ok = ok && saved;
    }
    return ok;
}

void App::Shutdown() {
    _recorder.reset();
    // The engine goes first: its scenes and systems may still use the window's renderer and audio.
    _engine.reset();
    _window.reset();
    SDL_Quit();
    // Only once everything is written may another program take the folder.
    _playerLock.reset();
    Log::Get().CloseFile();
}

}  // namespace gf::app
