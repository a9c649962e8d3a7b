/*
 * Turns the command line into a running App: the options are parsed, the App is built from them,
 * the demo scene or the autoplay driver is attached if asked for, and control then passes to the
 * frame loop, whose result becomes the exit code.
 */
#include <cstdio>

#include <climits>
#include <memory>

#include "app/app.h"
#include "app/autoplay_driver.h"
#include "app/options.h"
#include "app/start_scene.h"
#ifdef __EMSCRIPTEN__
#include "app/browser_loop.h"
#include "browser_services/browser_player_lock.h"
#endif

int main(int argc, char** argv) {
    auto parsed = gf::app::ParseOptions(argc, argv);
    if (parsed.exit) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        std::fputc('\n', parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    // Copied because the App takes parsed.options by move, while the checks below still read these
    // fields.
    const auto options = parsed.options;
    auto app = std::make_unique<gf::app::App>(std::move(parsed.options));
    if (options.demo) app->SetSceneBuilder(gf::app::BuildDemoStartScene);
    if (options.autoplay)
        app->AddDriver(
            std::make_unique<gf::app::AutoplayDriver>(options.levels.value_or(INT_MAX), options.seed));
#ifdef __EMSCRIPTEN__
    app->SetPlayerLockMaker([](const auto&) { return gf::MakeBrowserPlayerLock(); });
    return gf::app::RunInBrowser(std::move(app));
#else
    return app->Run();
#endif
}
