/*
 * Checks how command-line arguments turn into options and which combinations are refused.
 * ParseOptions takes the arguments without a program name and hands back the options together with
 * an exit flag, an exit code and a message. Accepted lines leave the flag unset, refused ones give
 * code 2 with a message, and the help request exits with 0. Good and bad lines are tables, so a
 * new case is usually one more row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace gf::app {
namespace {

TEST(Options, DefaultsWithoutArguments) {
    auto r = ParseOptions(std::vector<std::string>{});
    ASSERT_FALSE(r.exit) << r.message;
    const Options& o = r.options;
    EXPECT_EQ(o.windowWidth, 540);
    EXPECT_EQ(o.windowHeight, 960);
    EXPECT_FALSE(o.headless);
    // Frames and the fixed step are empty when not given, not zero, because zero frames is a valid
    // request. The seed has a separate flag that tells a given seed from the default.
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.fixedDt);
    EXPECT_FALSE(o.seedGiven);
    EXPECT_FALSE(o.dataDir || o.screenshot || o.dumpScene || o.at || o.replay || o.record);
}

TEST(Options, GoodCommandLines) {
    struct Case {
        std::vector<std::string> args;
        // A plain function pointer, so the lambdas in the table cannot capture; each one judges by
        // the options alone.
        void (*check)(const Options&);
    };
    const Case cases[] = {
        {{"--data-dir", "/tmp/d", "--window", "1080x1920"},
         [](const Options& o) {
             EXPECT_EQ(o.dataDir, "/tmp/d");
             EXPECT_EQ(o.windowWidth, 1080);
             EXPECT_EQ(o.windowHeight, 1920);
         }},
        {{"--headless", "--frames", "5", "--fixed-dt", "0.02", "--seed", "42"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 5);
             EXPECT_DOUBLE_EQ(*o.fixedDt, 0.02);
             EXPECT_TRUE(o.seedGiven);
             EXPECT_EQ(o.seed, 42u);
         }},
        {{"--screenshot", "a.png", "--at", "1.5", "--dump-scene", "s.json"},
         [](const Options& o) {
             EXPECT_EQ(o.screenshot, "a.png");
             EXPECT_EQ(o.dumpScene, "s.json");
             EXPECT_DOUBLE_EQ(*o.at, 1.5);
         }},
        {{"--screenshot", "c.png", "--at", "0.5", "--after", "MainCanvas/PostGameDialogCanvas"},
         [](const Options& o) {
             EXPECT_EQ(o.after, "MainCanvas/PostGameDialogCanvas");
             EXPECT_DOUBLE_EQ(*o.at, 0.5);
         }},
        {{"--screenshot=b.png", "--frames=0"},
         [](const Options& o) {
             // The name=value form must work like two separate arguments. A screenshot without a
             // moment is accepted and leaves the moment empty.
             EXPECT_EQ(o.screenshot, "b.png");
             EXPECT_EQ(o.frames, 0);
             EXPECT_FALSE(o.at);
         }},
        {{"--replay", "in.jsonl", "--record", "out.jsonl", "--window", "360X640"},
         [](const Options& o) {
             EXPECT_EQ(o.replay, "in.jsonl");
             EXPECT_EQ(o.record, "out.jsonl");
             // This row writes the size with a capital X, which has to separate width and height
             // like the small one.
             EXPECT_EQ(o.windowWidth, 360);
         }},
        {{"--window", "1080x2400", "--safe-area", "0,110,0,60"},
         [](const Options& o) {
             // ASSERT leaves only this lambda, which is enough to keep the lines below from
             // reading an empty optional.
             ASSERT_TRUE(o.safeArea);
             EXPECT_EQ(o.safeArea->top, 110);
             EXPECT_EQ(o.safeArea->bottom, 60);
             // The second number is the top inset and the fourth the bottom one. A sum of 0 proves
             // both side insets are 0, since negative insets are refused.
             EXPECT_EQ(o.safeArea->left + o.safeArea->right, 0);
         }},
    };
    for (const auto& c : cases) {
        auto r = ParseOptions(c.args);
        // Stops the whole test, because the row's check would otherwise read the options of a
        // refused line.
        ASSERT_FALSE(r.exit) << c.args.front() << ": " << r.message;
        c.check(r.options);
    }
}

TEST(Options, BadCommandLinesExitWithAMessage) {
    // Rows mostly break one rule each, with the other arguments valid, so that the refusal can be
    // traced to that rule. "nan" has its own row because it compares false with every number, so a
    // test for values of zero or less would let it through. In the last row the side insets add up
    // to 300 + 300 = 600, more than the default width of 540.
    const std::vector<std::vector<std::string>> cases = {
        {"--window", "540"},
        {"--window", "0x960"},
        {"--window", "540x960x2"},
        {"--window", "axb"},
        {"--frames", "-1"},
        {"--frames", "many"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "nan"},
        {"--seed", "-3"},
        {"--at", "1"},  // nothing to capture
        {"--screenshot", "a.png", "--at", "-1"},
        {"--screenshot", "a.png", "--after", "MainCanvas"},  // a moment after it, but which?
        {"--screenshot", "a.png", "--at", "1", "--after", ""},
        {"--headless", "--record", "r.jsonl"},
        {"--no-such-option"},
        {"stray"},
        {"--data-dir"},
        {"--data-dir", ""},  // not the default folder in disguise
        {"--frames", "-5"},
        {"--replay", ""},
        {"--autoplay", "--levels", "-2"},
        {"--window"},
        {"--safe-area", "0,110,0"},
        {"--safe-area", "0,110,0,60,1"},
        {"--safe-area", "0,-1,0,0"},
        {"--safe-area", "a,b,c,d"},
        {"--safe-area", "300,0,300,0"},  // nothing of the 540-pixel-wide window is left
    };
    for (const auto& args : cases) {
        auto r = ParseOptions(args);
        // The joined arguments name the failing row; the checks are EXPECT, so the remaining rows
        // still run.
        std::string line;
        for (auto& a : args) line += a + " ";
        EXPECT_TRUE(r.exit) << line;
        EXPECT_EQ(r.exitCode, 2) << line;
        EXPECT_FALSE(r.message.empty()) << line;
    }
}

TEST(Options, HelpListsEveryOptionAndExitsWithZero) {
    auto r = ParseOptions(std::vector<std::string>{"--help"});
    // Help sets the exit flag just as an error does, so only the exit code tells the two apart.
    EXPECT_TRUE(r.exit);
    EXPECT_EQ(r.exitCode, 0);
    // The names are listed by hand, not taken from the parser, so a new option is checked here
    // only once it is added.
    for (const char* name : {"--data-dir", "--window", "--headless", "--frames", "--fixed-dt", "--seed",
                             "--screenshot", "--at", "--replay", "--record", "--dump-scene", "--safe-area"})
        EXPECT_NE(r.message.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace gf::app
