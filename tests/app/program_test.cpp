#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/engine_fixture.h"
#include "support/file_text.h"

namespace gf {
namespace {

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
std::pair<int, int> PngSize(const std::filesystem::path& path) {
    std::string bytes = FileText(path);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    auto be32 = [&](std::size_t at) {
        return static_cast<int>(
            static_cast<unsigned char>(bytes[at]) << 24 | static_cast<unsigned char>(bytes[at + 1]) << 16 |
            static_cast<unsigned char>(bytes[at + 2]) << 8 | static_cast<unsigned char>(bytes[at + 3]));
    };
    return {be32(16), be32(20)};
}

class ProgramTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::filesystem::path program = test::BinaryDir() / "glyphfield";
    std::filesystem::path output = dir.Path() / "output.txt";

    // Runs the program with `args` (its output goes to `output`); returns its exit status.
    int Run(const std::vector<std::string>& args, const std::string& prefix = "") {
        // Appended piece by piece: GCC 12 at -O2 reports a false -Wrestrict on `text + Quote(...)`
        // (the string prepended into a temporary).
        std::string command = prefix;
        command += Quote(program.string());
        for (auto& a : args) {
            command += ' ';
            command += Quote(a);
        }
        command += " > ";
        command += Quote(output.string());
        command += " 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string DataDir() const { return (dir.Path() / "data").string(); }
};

TEST_F(ProgramTest, HelpAndBadOptions) {
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(FileText(output).find("--screenshot"), std::string::npos);
    EXPECT_EQ(Run({"--window", "big"}), 2);
    EXPECT_NE(FileText(output).find("--window"), std::string::npos);
    // Whatever the kind of mistake, the exit status is the one the README promises.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--frames", "-5"}, {"--levels", "3"}, {"--autoplay", "--levels", "0"}, {"--data-dir", ""}})
        EXPECT_EQ(Run(args), 2) << args[0] << " " << args[1] << ": " << FileText(output);
    // A replay that cannot be read must not pass for one that played nothing.
    EXPECT_EQ(Run({"--headless", "--frames", "3", "--data-dir", DataDir(), "--replay", dir.Path().string()}),
              2);
    EXPECT_NE(FileText(output).find("is a folder"), std::string::npos) << FileText(output);
}

TEST_F(ProgramTest, HeadlessScreenshotIsAPngOfTheWindowSize) {
    auto png = dir.Path() / "shot.png";
    ASSERT_EQ(Run({"--headless", "--frames", "5", "--data-dir", DataDir(), "--screenshot", png.string()}), 0)
        << FileText(output);
    EXPECT_EQ(PngSize(png), (std::pair<int, int>{540, 960}));
    // The player's data folder got its log and store.
    EXPECT_NE(FileText(dir.Path() / "data" / "glyphfield.log").find("Screenshot written"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "store.db"));
    // Headless means no window and no audio device at all.
    EXPECT_EQ(FileText(output).find("Window open"), std::string::npos);
    EXPECT_EQ(FileText(output).find("Audio:"), std::string::npos);

    auto wide = dir.Path() / "wide.png";
    ASSERT_EQ(Run({"--headless", "--window", "400x300", "--fixed-dt", "0.05", "--data-dir", DataDir(),
                   "--screenshot", wide.string(), "--at", "0.5"}),
              0)
        << FileText(output);
    EXPECT_EQ(PngSize(wide), (std::pair<int, int>{400, 300}));

    // A run that ends before the wanted moment says so and fails instead of writing another frame.
    auto late = dir.Path() / "late.png";
    EXPECT_EQ(Run({"--headless", "--frames", "2", "--data-dir", DataDir(), "--screenshot", late.string(),
                   "--at", "5"}),
              1);
    EXPECT_FALSE(std::filesystem::exists(late));
    EXPECT_NE(FileText(output).find("ended before --at"), std::string::npos);
}

TEST_F(ProgramTest, SceneDumpListsTheDemoObjectsAtTheGivenTime) {
    auto file = dir.Path() / "scene.json";
    ASSERT_EQ(Run({"--demo", "--headless", "--fixed-dt", "0.1", "--data-dir", DataDir(), "--dump-scene",
                   file.string(), "--at", "0.3"}),
              0)
        << FileText(output);
    auto dump = nlohmann::json::parse(FileText(file), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_NEAR(dump["time"].get<double>(), 0.3, 1e-9);
    EXPECT_EQ(dump["frame"], 3);

    std::map<std::string, nlohmann::json> byPath;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        byPath[o["path"].get<std::string>()] = o;
        for (auto& c : o["children"]) walk(c);
    };
    for (auto& scene : dump["scenes"])
        for (auto& o : scene["objects"]) walk(o);

    ASSERT_TRUE(byPath.count("DemoCanvas"));
    auto& canvas = byPath["DemoCanvas"];
    EXPECT_EQ(canvas["components"][0], "Canvas");
    // The root canvas covers the 540 x 960 screen: corners bottom-left, top-left, top-right, bottom-right.
    EXPECT_EQ(canvas["corners"], nlohmann::json::parse("[[0,0],[0,960],[540,960],[540,0]]"));
    ASSERT_TRUE(byPath.count("DemoCanvas/Background"));
    EXPECT_EQ(byPath["DemoCanvas/Background"]["image"]["color"], "#DCEBFAFF");
    ASSERT_TRUE(byPath.count("DemoCanvas/Title/Text"));
    auto& title = byPath["DemoCanvas/Title/Text"]["text"];
    EXPECT_EQ(title["text"], "Glyphfield");
    EXPECT_EQ(title["characterColors"].size(), 10u);
    EXPECT_EQ(title["characterColors"][0], "#FFFFFFFF");
}

TEST_F(ProgramTest, AfterCountsTheMomentFromTheFirstFrameTheObjectIsActive) {
    // The demo's title is active from the first frame (0.1 s), so 0.2 s after it is 0.3 s.
    auto file = dir.Path() / "after.json";
    ASSERT_EQ(Run({"--demo", "--headless", "--fixed-dt", "0.1", "--data-dir", DataDir(), "--dump-scene",
                   file.string(), "--at", "0.2", "--after", "DemoCanvas/Title"}),
              0)
        << FileText(output);
    auto dump = nlohmann::json::parse(FileText(file), nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_NEAR(dump["time"].get<double>(), 0.3, 1e-9);

    // An object that never shows: nothing is captured and the run fails, naming what it waited for.
    auto never = dir.Path() / "never.json";
    EXPECT_EQ(Run({"--demo", "--headless", "--frames", "5", "--data-dir", DataDir(), "--dump-scene",
                   never.string(), "--at", "0", "--after", "DemoCanvas/NoSuchThing"}),
              1);
    EXPECT_FALSE(std::filesystem::exists(never));
    EXPECT_NE(FileText(output).find("after DemoCanvas/NoSuchThing"), std::string::npos);
}

TEST_F(ProgramTest, ReplayDrivesTheRunAndEndsCleanly) {
    auto replay = dir.Path() / "replay.jsonl";
    std::ofstream(replay) << "{\"t\":0.05,\"kind\":\"down\",\"x\":540,\"y\":960,\"id\":0}\n"
                             "garbage\n"
                             "{\"t\":0.1,\"kind\":\"drag\",\"x\":600,\"y\":900,\"id\":0}\n"
                             "{\"t\":0.15,\"kind\":\"up\",\"x\":600,\"y\":900,\"id\":0}\n";
    ASSERT_EQ(Run({"--headless", "--frames", "12", "--fixed-dt", "0.02", "--data-dir", DataDir(), "--replay",
                   replay.string()}),
              0)
        << FileText(output);
    std::string log = FileText(output);
    EXPECT_NE(log.find("Replaying 3 pointer events"), std::string::npos) << log;
    EXPECT_NE(log.find("replay.jsonl:2: line skipped"), std::string::npos) << log;
    EXPECT_NE(log.find("stopped after 12 frames"), std::string::npos) << log;
}

TEST_F(ProgramTest, TerminationSignalEndsTheRunCleanly) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::freopen(output.c_str(), "w", stderr);
        std::string data = DataDir();
        execl(program.c_str(), program.c_str(), "--headless", "--data-dir", data.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait until it runs (the log says so), then ask it to stop.
    auto logFile = dir.Path() / "data" / "glyphfield.log";
    for (int i = 0; i < 3000 && FileText(logFile).find("starting") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << FileText(output);
    EXPECT_EQ(WEXITSTATUS(status), 0) << FileText(output);
    std::string log = FileText(logFile);
    EXPECT_NE(log.find("stopping on a signal"), std::string::npos) << log;
    EXPECT_NE(log.find("Glyphfield stopped after"), std::string::npos) << log;
}

TEST_F(ProgramTest, WindowUnderXvfbRunsAndTakesAScreenshot) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    auto png = dir.Path() / "window.png";
    // D-Bus (and a GL driver, where one loads) keep a few allocations past exit; leaks in our code are
    // caught by the headless runs above.
    int code =
        Run({"--window", "360x640", "--frames", "6", "--fixed-dt", "0.02", "--data-dir", DataDir(),
             "--screenshot", png.string()},
            "ASAN_OPTIONS=detect_leaks=0 env -u SDL_RENDER_DRIVER -u LIBGL_ALWAYS_SOFTWARE xvfb-run -a "
            "-s '-screen 0 800x1000x24' ");
    ASSERT_EQ(code, 0) << FileText(output);
    EXPECT_EQ(PngSize(png), (std::pair<int, int>{360, 640})) << FileText(output);
    EXPECT_EQ(FileText(output).find("Cannot open a window"), std::string::npos);
    // Xvfb has no direct rendering: its GL would draw on the CPU, so SDL's software renderer draws.
    EXPECT_NE(FileText(output).find("software renderer (the X server offers no direct rendering"),
              std::string::npos)
        << FileText(output);
}

}  // namespace
}  // namespace gf
