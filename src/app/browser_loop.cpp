#include "app/browser_loop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <string>

// JavaScript written inline (EM_ASM) names its arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include "app/app.h"
#include "app/scene_dump.h"
#include "app/stored_progress.h"
#include "app/store_flush_schedule.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/store/key_value_store.h"

namespace gf::app {

namespace {

// The page's side (web/shell.html) copies /data to IndexedDB and calls back when done.
constexpr double kFlushPeriodSeconds = 2.0;
// While the tab is hidden the browser runs no display frames; this timer keeps the copies going.
constexpr double kHiddenTimerMs = 500;

struct BrowserRun {
    std::unique_ptr<App> app;
    StoreFlushSchedule flush{kFlushPeriodSeconds};
    bool over = false;
};

BrowserRun* g_run = nullptr;

double NowSeconds() {
    return emscripten_get_now() / 1000.0;
}

void MaybeFlush(BrowserRun& run) {
    Engine* engine = run.app->GetEngine();
    if (!engine) return;
    KeyValueStore& store = engine->Store();
    if (!run.flush.ShouldStart(store.ContentRevision(), store.PendingWrites(), NowSeconds())) return;
    // Asynchronous: the frame goes on while IndexedDB takes the files.
    MAIN_THREAD_EM_ASM({
        if (Module.glyphfieldPersist)
            Module.glyphfieldPersist();
        else
            Module._glyphfield_persisted(1);
    });
}

void EndRun(BrowserRun& run) {
    if (run.over) return;
    run.over = true;
    emscripten_cancel_main_loop();
    const int code = run.app->Finish();
    std::printf("Glyphfield stopped with exit code %d\n", code);
    std::fflush(stdout);
    // The stopped game's last writes are in the files now; take them to the browser's storage.
    MAIN_THREAD_EM_ASM(
        {
            if (Module.glyphfieldPersist) Module.glyphfieldPersist();
            if (Module.glyphfieldStopped) Module.glyphfieldStopped($0);
        },
        code);
}

void Tick(void* arg) {
    auto& run = *static_cast<BrowserRun*>(arg);
    if (run.over) return;
    if (!run.app->Step()) {
        EndRun(run);
        return;
    }
    MaybeFlush(run);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* arg) {
    auto& run = *static_cast<BrowserRun*>(arg);
    if (run.over) return EM_FALSE;
    const bool hidden = event->hidden != 0;
    run.app->SetInBackground(hidden);
    // The browser draws no more frames for a hidden tab: run one now, so the game takes its pause
    // (and saves) before the player switches away or the browser drops the page.
    if (hidden) Tick(arg);
    return EM_FALSE;
}

void OnHiddenTimer(void* arg) {
    auto& run = *static_cast<BrowserRun*>(arg);
    if (run.over) return;
    MaybeFlush(run);
    emscripten_async_call(OnHiddenTimer, arg, static_cast<int>(kHiddenTimerMs));
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void glyphfield_persisted(int ok) {
    if (!g_run) return;
    g_run->flush.Finished(ok != 0, NowSeconds());
    if (!ok) LogError("The browser's storage refused the game's files; trying again shortly");
}

// The object tree as --dump-scene writes it, at any moment, for the browser tests and for a look
// from the browser's console: Module.ccall('glyphfield_dump_scene', 'number', ['string'], ['/tmp/s.json']).
extern "C" EMSCRIPTEN_KEEPALIVE int glyphfield_dump_scene(const char* path) {
    if (!g_run || g_run->over || !g_run->app->GetEngine() || !path) return 0;
    return WriteSceneDump(*g_run->app->GetEngine(), path) ? 1 : 0;
}

// The start line's "level index 2, coins 250", as the store holds it now (empty before the start).
extern "C" EMSCRIPTEN_KEEPALIVE const char* glyphfield_stored_progress() {
    static std::string text;
    text.clear();
    if (g_run && !g_run->over && g_run->app->GetEngine()) text = DescribeStoredProgress(g_run->app->GetEngine()->Store());
    return text.c_str();
}

int RunInBrowser(std::unique_ptr<App> app) {
    // Lives as long as the page: the browser calls back into it after main has returned.
    g_run = new BrowserRun{std::move(app)};
    if (!g_run->app->Begin()) {
        const int code = g_run->app->ExitCode();
        std::printf("Glyphfield could not start (exit code %d)\n", code);
        MAIN_THREAD_EM_ASM({ if (Module.glyphfieldStopped) Module.glyphfieldStopped($0); }, code);
        return code;
    }
    // Registered after the window, so this handler (not SDL's) answers the tab's visibility.
    emscripten_set_visibilitychange_callback(g_run, EM_FALSE, OnVisibility);
    emscripten_async_call(OnHiddenTimer, g_run, static_cast<int>(kHiddenTimerMs));
    // One step a display frame (requestAnimationFrame); main returns and the page keeps running.
    emscripten_set_main_loop_arg(Tick, g_run, 0, EM_FALSE);
    return 0;
}

}  // namespace gf::app
