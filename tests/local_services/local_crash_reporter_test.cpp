/*
 * Checks crash reporting from two sides: the file name built from a count of seconds, and the
 * report that a dying process leaves on disk. For each signal a forked child installs the
 * reporter, sets its keys and raises the signal; the parent waits for that death first and only
 * then reads the folder.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "local_services/local_crash_reporter.h"
#include "support/engine_fixture.h"

namespace gf::test {
namespace {

TEST(LocalCrashReporterTest, NamesReportsByTheirUtcTime) {
    EXPECT_EQ(LocalCrashReporter::FileNameFor(0), "19700101T000000Z");
    // The last second of a leap day: 2000 divides by 400, so it has a 29 February, and one second
    // more would be 1 March.
    EXPECT_EQ(LocalCrashReporter::FileNameFor(951868799), "20000229T235959Z");
    EXPECT_EQ(LocalCrashReporter::FileNameFor(1798131909), "20261224T170509Z");
}

// The handlers are installed only in a child process, which then dies of the signal; the parent
// reads what the child left behind.
TEST(LocalCrashReporterTest, AFatalSignalWritesTheKeysAndABacktraceAndStillEndsTheProgram) {
    TempDir folder;
    for (int signal : {SIGSEGV, SIGABRT}) {
        // A folder for each signal keeps the second round from counting the first round's report.
        std::filesystem::path crashes = folder.Path() / std::to_string(signal);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LocalCrashReporter& reporter = LocalCrashReporter::Install(crashes);
            reporter.SetCustomKey("unit:_response_id", "replaced-value-q7z");
            // Setting a key again replaces its value but keeps its place, so the report must still
            // list it before "level".
            reporter.SetCustomKey("unit:_response_id", "abc123");
            reporter.SetCustomKey("level", "7");
            std::raise(signal);
            _exit(0);  // not reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);

        std::vector<std::filesystem::path> reports;
        for (const auto& entry : std::filesystem::directory_iterator(crashes))
            reports.push_back(entry.path());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].extension(), ".txt");
        std::ostringstream text;
        text << std::ifstream(reports[0]).rdbuf();
        std::string report = text.str();
        EXPECT_NE(report.find("signal: " + std::to_string(signal)), std::string::npos) << report;
        EXPECT_NE(report.find("unit:_response_id = abc123\nlevel = 7\n"), std::string::npos) << report;
        EXPECT_EQ(report.find("replaced-value-q7z"), std::string::npos) << "a replaced value was kept";
        EXPECT_NE(report.find("backtrace:\n"), std::string::npos);
        // The heading takes 11 characters, so at least 10 more must follow it.
        EXPECT_GT(report.size(), report.find("backtrace:\n") + 20) << "no frames in the backtrace";
    }
}

}  // namespace
}  // namespace gf::test
