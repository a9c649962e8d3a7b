/*
 * Turns the command line into a running App whose result becomes the exit code, or prints the
 * parser's message and leaves before an App is built.
 */
#include <cstdio>

#include <climits>

#include "app/app.h"
#include "app/autoplay_driver.h"
#include "app/options.h"
#include "app/start_scene.h"

int main(int argc, char** argv) {
    auto parsed = gf::app::ParseOptions(argc, argv);
    if (parsed.exit) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        std::fputc('\n', parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    // Copied before the next line moves the original away, because the demo and autoplay choices
    // are read afterwards.
    const auto options = parsed.options;
    gf::app::App app(std::move(parsed.options));
    if (options.demo) app.SetSceneBuilder(gf::app::BuildDemoStartScene);
    if (options.autoplay)
        app.AddDriver(
            std::make_unique<gf::app::AutoplayDriver>(options.levels.value_or(INT_MAX), options.seed));
    return app.Run();
}
