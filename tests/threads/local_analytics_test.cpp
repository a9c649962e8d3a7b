/*
 * Drives the analytics service against real files in a temporary folder, then reads back what
 * reached the disk. Events go in through LogMove, the service's writer runs beside the caller, and
 * ReadLines returns the lines for the JSON parser to check. A test must therefore stop, flush or
 * destroy the service, or kill its process, before it judges the file. The sequence number ties
 * the checks together: it starts at 1 and rises by one per event, so a lost, doubled or reordered
 * line shows up as a mismatch.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/log/log.h"
#include "local_services/local_analytics_service.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

using nlohmann::json;

void LogMove(LocalAnalyticsService& service, std::int64_t value) {
    const std::array<AnalyticsParameter, 3> params{{
        {"level_name", std::string_view("0")},
        {"values", std::string_view("A\"B\\C\n")},
        {"value", value},
    }};
    service.LogEvent("level_move", params);
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LocalAnalyticsTest, EveryEventIsOneJsonLineWithTimeSessionSequenceAndTypedParameters) {
    test::TempDir dir;
    const auto file = dir.Path() / "analytics.jsonl";
    LocalAnalyticsService service({file});
    // Events come from the main thread only, but the writer runs beside it.
    for (int i = 0; i < 500; ++i) LogMove(service, i);
    service.LogEvent("tutorial_begin", {});
    // Must come before the read: the writer may still hold events until it is stopped.
    service.StopWorkers();

    const auto lines = LocalAnalyticsService::ReadLines(file);
    ASSERT_EQ(lines.size(), 501u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const json line = json::parse(lines[i]);
        EXPECT_EQ(line["seq"], i + 1);
        EXPECT_EQ(line["session"], service.SessionId());
        const std::string time = line["time"];
        // 10 characters of date, the T, 8 of time, a dot, 3 of milliseconds and the Z make 24,
        // which puts the T at index 10.
        ASSERT_EQ(time.size(), 24u) << time;  // 2026-12-24T17:10:06.123Z
        EXPECT_EQ(time[10], 'T');
        EXPECT_EQ(time.back(), 'Z');
    }
    const json first = json::parse(lines[0]);
    EXPECT_EQ(first["event"], "level_move");
    EXPECT_EQ(first["params"], (json{{"level_name", "0"}, {"values", "A\"B\\C\n"}, {"value", 0}}));
    EXPECT_EQ(json::parse(lines.back())["params"], json::object());
    // Later events are dropped, not written after the writer stopped.
    LogMove(service, 1);
    EXPECT_EQ(LocalAnalyticsService::ReadLines(file).size(), 501u);
}

// A run killed in the middle of a write may leave part of a line; the reader skips it and the next
// run cuts it off before appending, so the file stays whole JSON lines.
TEST(LocalAnalyticsTest, ATornLastLineIsSkippedAndCutOffByTheNextRun) {
    test::TempDir dir;
    const auto file = dir.Path() / "analytics.jsonl";
    // Two whole lines and a third with neither its closing brace nor a newline, so 2 lines are
    // readable now and 3 once the next run has added its own.
    std::ofstream(file, std::ios::binary) << "{\"seq\":1}\n{\"seq\":2}\n{\"seq\":3,\"ev";
    EXPECT_EQ(LocalAnalyticsService::ReadLines(file).size(), 2u);
    LogCapture log;
    {
        LocalAnalyticsService service({file});
        LogMove(service, 5);
    }
    EXPECT_TRUE(log.Contains("torn line"));
    const auto lines = LocalAnalyticsService::ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) EXPECT_TRUE(json::accept(line)) << line;
    EXPECT_EQ(ReadAll(file).back(), '\n');
}

TEST(LocalAnalyticsTest, TheFileRollsOverPastItsSizeLimit) {
    test::TempDir dir;
    const auto file = dir.Path() / "analytics.jsonl";
    LocalAnalyticsService::Settings settings{file};
    // Forty events must pass 4096 bytes for the older file to exist, so a line has to average more
    // than about 102 bytes. Shortening LogMove's parameters could stop the roll-over.
    settings.rollOverBytes = 4096;
    {
        LocalAnalyticsService service(settings);
        for (int i = 0; i < 40; ++i) {
            LogMove(service, i);
            service.Flush();
        }
    }
    const auto older = LocalAnalyticsService::ReadLines(dir.Path() / "analytics.1.jsonl");
    const auto current = LocalAnalyticsService::ReadLines(file);
    EXPECT_FALSE(older.empty());
    EXPECT_FALSE(current.empty());
    EXPECT_LE(std::filesystem::file_size(file), 4096u);
    // Numbering runs on across the roll-over: the newest file ends with 40, not with a count of
    // its own lines.
    EXPECT_EQ(json::parse(current.back())["seq"], 40);
}

// kill -9 in the middle of a steady stream of events: every line left in the file is whole.
TEST(LocalAnalyticsTest, AKilledWriterLeavesOnlyWholeLines) {
    test::TempDir dir;
    const auto file = dir.Path() / "analytics.jsonl";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The service is made after the fork because threads do not carry over into a child
        // process. The endless loop also keeps the child from returning into the test runner.
        LocalAnalyticsService service({file});
        for (std::int64_t i = 0;; ++i) {
            LogMove(service, i);
            if (i % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto size = [&] {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(file, ec);
        // Until the child has created the file its size cannot be read; counting that as 0 keeps
        // the parent polling.
        return ec ? 0 : bytes;
    };
    while (size() < 256 * 1024 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(child, SIGKILL);
    // Once waitpid returns, the child is gone and the file can no longer grow under the reader.
    int status = 0;
    ::waitpid(child, &status, 0);

    const auto lines = LocalAnalyticsService::ReadLines(file);
    ASSERT_GT(lines.size(), 100u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const json line = json::parse(lines[i]);
        ASSERT_EQ(line["seq"], i + 1);
    }
}

}  // namespace
}  // namespace gf
