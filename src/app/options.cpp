/*
 * Turns the command line into an options value, or into a message and exit code for the caller to
 * print. CLI11 splits the arguments and rejects unknown names and malformed numbers; flags go
 * straight into the options, while other values land in locals that a second pass checks and
 * copies over. That pass has a fixed order because some checks read what earlier ones stored: the
 * insets are measured against the final window size, --at looks for an output file, and --after
 * looks for --at. The first failed check ends the parse.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/notification_permission_service.h"

namespace gf::app {

namespace {

// Splits at the first x of either case and needs a whole number on both sides. "540x960" gives 540
// and 960; "540x960x2" fails because the number after the first x stops at the second one, short
// of the end. The width may already be written when the height fails, so the outputs count only on
// true.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto parse = [](std::string_view part, int& out) {
        if (part.empty()) return false;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return ec == std::errc() && end == part.data() + part.size() && out >= 16 && out <= 16384;
    };
    std::string_view all(text);
    return parse(all.substr(0, x), width) && parse(all.substr(x + 1), height);
}

// "LEFT,TOP,RIGHT,BOTTOM", whole pixels from 0 to 16384 each.
bool ParseInsets(const std::string& text, SafeAreaInsets& insets) {
    int values[4] = {};
    std::string_view rest(text);
    for (int i = 0; i < 4; ++i) {
        auto comma = rest.find(',');
        // The first three parts must each end at a comma and the fourth takes all that remains. A
        // fifth number therefore fails: "0,0,0,0,5" leaves "0,5" as the last part, and parsing
        // stops at its comma. With only three numbers, the third finds no comma and fails too.
        std::string_view part = i < 3 ? rest.substr(0, comma) : rest;
        if ((i < 3 && comma == std::string_view::npos) || part.empty()) return false;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), values[i]);
        if (ec != std::errc() || end != part.data() + part.size() || values[i] < 0 || values[i] > 16384)
            return false;
        if (i < 3) rest.remove_prefix(comma + 1);
    }
    // Assigned only once all four numbers have passed, so a failed parse leaves the caller's
    // insets as they were.
    insets = {values[0], values[1], values[2], values[3]};
    return true;
}

}  // namespace

ParseResult ParseOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name, which the other overload does not expect.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseOptions(args);
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    CLI::App cli{"Glyphfield: find the words hidden in the grid of letters.", "glyphfield"};

    std::string dataDir, window, screenshot, dumpScene, replay, record, after;
    int frames = 0;
    double fixedDt = 0, at = 0;
    // Read as text and converted further down, so that a bad seed gets its own message naming the
    // full 64-bit range.
    std::string seed;
    // The returned option pointer tests true once the option appeared on the command line. That is
    // how the second pass tells an absent option from one given an empty or zero value.
    auto* dataDirOpt = cli.add_option("--data-dir", dataDir, "Folder for the player's data (store, log)");
    cli.add_option("--window", window, "Window size in pixels, WxH (default 540x960)");
    cli.add_flag("--headless", o.headless, "No window, display or audio device");
    // The range is enforced inside the parser, so a negative count arrives as a parse error and
    // not at the checks below.
    auto* framesOpt =
        cli.add_option("--frames", frames, "Run N frames, then exit")->check(CLI::Range(0, 100000000));
    auto* dtOpt = cli.add_option("--fixed-dt", fixedDt, "Fixed frame step in seconds (default: real time)");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random numbers (default: from the clock)")
                        ->type_name("UINT");
    auto* shotOpt =
        cli.add_option("--screenshot", screenshot, "Render the frame at --at seconds to a PNG file and exit");
    auto* dumpOpt =
        cli.add_option("--dump-scene", dumpScene, "Write the object tree at --at seconds as JSON and exit");
    auto* atOpt = cli.add_option(
        "--at", at, "Game time in seconds of --screenshot / --dump-scene (default: the last frame)");
    auto* afterOpt = cli.add_option("--after", after,
                                    "Count --at from the first frame on which the object at this path of "
                                    "the scene is active (e.g. MainCanvas/PostGameDialogCanvas)");
    auto* replayOpt = cli.add_option("--replay", replay, "Play back pointer events from a JSON-lines file");
    auto* recordOpt = cli.add_option("--record", record, "Record pointer events to a JSON-lines file");
    cli.add_flag("--demo", o.demo, "Show the engine's demo scene instead of the game");
    cli.add_flag("--report-startup", o.reportStartup,
                 "Print the times from process start to the first boot and main-scene frames, then exit");
    cli.add_flag("--autoplay", o.autoplay,
                 "Let the game play itself like a person, through the pointer input");
    std::string safeArea;
    auto* safeAreaOpt =
        cli.add_option("--safe-area", safeArea,
                       "Pixels a notch or rounded corners cover at each edge: LEFT,TOP,RIGHT,BOTTOM")
            ->type_name("L,T,R,B");
    int levels = 0;
    auto* levelsOpt = cli.add_option("--levels", levels, "With --autoplay: stop after N completed levels")
                          ->check(CLI::Range(1, 100000));

    std::string remoteConfig;
    double remoteLatency = 0;
    auto* remoteOpt = cli.add_option("--remote-config", remoteConfig,
                                     "Remote configuration values, a JSON object (default: "
                                     "remote_config.json in the data folder)");
    auto* latencyOpt = cli.add_option("--remote-config-latency", remoteLatency,
                                      "Seconds the fetch of remote values takes (default 0)");
    std::string permission;
    auto* permissionOpt = cli.add_option(
        "--notification-permission", permission,
        "Set the stored notification permission: not_requested, allowed, denied, denied_dont_ask_again or "
        "blocked");

    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them back to front
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // A request for help also arrives as an exception. Its type derives from ParseError, so
        // this handler must stay ahead of the general one, or --help would exit with 2. Code 0
        // also makes main print the text to stdout.
        result.exit = true;
        result.exitCode = 0;
        result.message = cli.help();
        return result;
    } catch (const CLI::ParseError& e) {
        // Every kind of bad command line exits 2, whatever code the parser gives its kind.
        result.exit = true;
        result.exitCode = 2;
        result.message = e.what();
        return result;
    }

    // Marks the shared result as failed and returns a copy, so each check can report and leave in
    // one statement. Options stored before the failure stay in that copy; the caller has to look
    // at the exit flag first.
    auto fail = [&](std::string message) {
        result.exit = true;
        result.exitCode = 2;
        result.message = std::move(message);
        return result;
    };
    if (*dataDirOpt) {
        if (dataDir.empty()) return fail("--data-dir: expected a folder, got an empty name");
        o.dataDir = dataDir;
    }
    // Without --window the text is empty and the default size stays in place.
    if (!window.empty() && !ParseWindowSize(window, o.windowWidth, o.windowHeight))
        return fail("--window: expected WIDTHxHEIGHT (16 to 16384 pixels each), got \"" + window + "\"");
    if (*safeAreaOpt) {
        SafeAreaInsets insets;
        if (!ParseInsets(safeArea, insets))
            return fail("--safe-area: expected LEFT,TOP,RIGHT,BOTTOM in whole pixels (0 to 16384), got \"" +
                        safeArea + "\"");
        // Compares with the window size settled just above, so this must follow the --window step.
        // In a 540 pixel wide window, 300 on the left and 240 on the right add up to 540 and are
        // refused, while 300 and 239 leave one column and pass.
        if (insets.left + insets.right >= o.windowWidth || insets.top + insets.bottom >= o.windowHeight)
            return fail("--safe-area: the insets leave nothing of the " + std::to_string(o.windowWidth) +
                        "x" + std::to_string(o.windowHeight) + " window");
        o.safeArea = insets;
    }
    if (*framesOpt) o.frames = frames;
    if (*dtOpt) {
        // The finite test is needed because NaN is neither at most 0 nor above 1 and would slip
        // through both comparisons.
        if (!std::isfinite(fixedDt) || fixedDt <= 0 || fixedDt > 1)
            return fail("--fixed-dt: expected seconds in (0, 1]");
        o.fixedDt = fixedDt;
    }
    if (*seedOpt) {
        auto [end, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), o.seed);
        // Parsing must use up the whole text, so "12abc" is refused although 12 was read; a value
        // too large for the seed's type is reported through the error code.
        if (seed.empty() || ec != std::errc() || end != seed.data() + seed.size())
            return fail("--seed: expected a whole number from 0 to 18446744073709551615, got \"" + seed +
                        "\"");
        // Records that the seed was chosen, which the number alone cannot show: a given seed may
        // equal the default.
        o.seedGiven = true;
    }
    if (*shotOpt) {
        if (screenshot.empty()) return fail("--screenshot: expected a file name");
        o.screenshot = screenshot;
    }
    if (*dumpOpt) {
        if (dumpScene.empty()) return fail("--dump-scene: expected a file name");
        o.dumpScene = dumpScene;
    }
    if (*atOpt) {
        if (!std::isfinite(at) || at < 0) return fail("--at: expected a time in seconds, 0 or more");
        // Reads the two output names stored just above, so those steps have to come first.
        if (!o.screenshot && !o.dumpScene) return fail("--at needs --screenshot or --dump-scene");
        o.at = at;
    }
    if (*afterOpt) {
        // Tests the stored time, not the parser's option, and so relies on the --at step having
        // run.
        if (!o.at) return fail("--after needs --at");
        if (after.empty())
            return fail("--after: expected the path of an object, such as MainCanvas/GameCanvas");
        o.after = after;
    }
    if (*levelsOpt) {
        // The autoplay flag was written during parsing itself, so this check does not depend on
        // its place in the sequence.
        if (!o.autoplay) return fail("--levels needs --autoplay");
        o.levels = levels;
    }
    if (o.autoplay && o.demo) return fail("--autoplay plays the game; it cannot run with --demo");
    if (*remoteOpt) {
        if (remoteConfig.empty()) return fail("--remote-config: expected a file name");
        o.remoteConfig = remoteConfig;
    }
    if (*latencyOpt) {
        // Zero is accepted here, unlike for the frame step, and means no added delay.
        if (!std::isfinite(remoteLatency) || remoteLatency < 0 || remoteLatency > 3600)
            return fail("--remote-config-latency: expected seconds from 0 to 3600");
        o.remoteConfigLatency = remoteLatency;
    }
    if (*permissionOpt) {
        auto status = NotificationPermissionStatusFromString(permission);
        // A pending request is a status the conversion can return, but it is refused as a starting
        // value along with unknown names. The option keeps the text, not the converted status.
        if (!status || *status == NotificationPermissionStatus::RequestPending)
            return fail(
                "--notification-permission: expected not_requested, allowed, denied, "
                "denied_dont_ask_again or blocked, got \"" +
                permission + "\"");
        o.notificationPermission = permission;
    }
    if (*replayOpt) {
        if (replay.empty()) return fail("--replay: expected a file name");
        o.replay = replay;
    }
    if (*recordOpt) {
        if (o.headless) return fail("--record needs a window: nobody can play a headless run");
        o.record = record;
    }
    return result;
}

}  // namespace gf::app
