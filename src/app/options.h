#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gf::app {

// Pixels along each edge of the window that a phone's notch or rounded corners would cover.
struct SafeAreaInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// What the command line asks of the program.
struct Options {
    std::optional<std::string> dataDir;
    int windowWidth = 540;
    int windowHeight = 960;
    bool headless = false;
    std::optional<int> frames;      // run this many frames, then exit
    std::optional<double> fixedDt;  // fixed step clock; else real time in a window
    std::uint64_t seed = 1;
    bool seedGiven = false;  // false: seeded from the clock
    std::optional<std::string> screenshot;
    std::optional<std::string> dumpScene;
    std::optional<double> at;  // game time of the screenshot / scene dump
    // With `at`: the time counts from the first frame on which the object at this path of the
    // active scene is active ("MainCanvas/PostGameDialogCanvas"), so a moment of a dialog can be
    // captured without knowing when the dialog opens.
    std::optional<std::string> after;
    std::optional<std::string> replay;
    std::optional<std::string> record;
    bool demo = false;          // the engine's demo scene instead of the game
    bool autoplay = false;      // the game plays itself through the pointer input
    std::optional<int> levels;  // autoplay: stop after this many completed levels
    std::optional<SafeAreaInsets> safeArea;
    std::optional<std::string> remoteConfig;  // remote values file (default: in the data folder)
    double remoteConfigLatency = 0;           // seconds a fetch of remote values takes
    bool reportStartup = false;  // print the times to the first boot and main-scene frames, then exit
    std::optional<std::string> notificationPermission;  // stored permission status to start with
};

// The outcome of parsing: options to run with, or an exit (help text or an error) with its code.
struct ParseResult {
    Options options;
    bool exit = false;
    int exitCode = 0;
    std::string message;  // help text (exit 0) or what was wrong (exit code != 0)
};

ParseResult ParseOptions(int argc, const char* const* argv);
ParseResult ParseOptions(const std::vector<std::string>& args);  // args without the program name

}  // namespace gf::app
