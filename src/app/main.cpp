// The glyphfield program. Until the app shell lands this runs the headless frame loop.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/data_directory.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/time/frame_clock.h"

int main(int argc, char** argv) {
    int frames = 60;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--frames") frames = std::atoi(argv[i + 1]);
    gf::Engine::Options options;
    options.dataDirectory = gf::ResolveDataDirectory(std::nullopt);
    gf::Engine engine(options);
    gf::FixedStepClock clock(1.0 / 60.0);
    gf::LogInfo("Glyphfield: no window yet, running " + std::to_string(frames) + " headless frames");
    for (int i = 0; i < frames && !engine.QuitRequested(); ++i) engine.Frame(clock.NextDelta());
    return 0;
}
