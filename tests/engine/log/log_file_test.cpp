/*
 * Checks how messages are made fit for a log of one line each, and how the log file is kept within
 * a size limit. LogSafeText is tested on its own; the file test then writes through the same
 * global log the engine uses, so it puts the size limit and the echo to stderr back when it is
 * done.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/log/log.h"
#include "support/engine_fixture.h"
#include "support/file_text.h"

namespace gf {
namespace {

namespace fs = std::filesystem;

TEST(LogSafeText, EscapesControlCharactersAndCutsLongText) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string expected;
    } cases[] = {
        {"plain text, ünïcode", 100, "plain text, ünïcode"},
        {"inbox/a\n2027-01-04T00:00:00.000Z [ERROR] forged", 100,
         "inbox/a\\n2027-01-04T00:00:00.000Z [ERROR] forged"},
        {"cr\rtab\tesc\x1b[31mdel\x7f", 100, "cr\\rtab\\tesc\\x1b[31mdel\\x7f"},
        {std::string(30, 'a'), 10, "aaaaaaaaaa ... (20 more bytes left out)"},
        // Never cut inside a character: "é" is two bytes.
        {"abcdefghi\xc3\xa9xyz", 10, "abcdefghi ... (5 more bytes left out)"},
        {"\n\n\n\n\n\n", 5, "\\n\\n ... (4 more bytes left out)"},
    };
    // The limit applies to the escaped text, while the count left out is in bytes of the original.
    // Six line breaks with a limit of 5 give two escapes (4 bytes), as a third would make 6, and 4
    // original bytes remain. In the "é" row a cut at 10 would split the character, so it falls at
    // 9 and leaves 14 - 9 = 5.
    for (const Case& c : cases) EXPECT_EQ(LogSafeText(c.text, c.max), c.expected) << c.text;
}

TEST(LogFile, WritesOneLinePerMessageAndRollsOver) {
    test::TempDir dir;
    const fs::path file = dir.Path() / "glyphfield.log";
    Log& log = Log::Get();
    log.SetEchoToStderr(false);
    ASSERT_TRUE(log.OpenFile(file));
    LogError("a sender\nwith a break");
    LogInfo(std::string(100000, 'v'));
    std::string text = FileText(file);
    // Two messages, two line breaks: the one inside the first message was written as an escape.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text.substr(0, 300);
    EXPECT_NE(text.find("[ERROR] a sender\\nwith a break\n"), std::string::npos);
    EXPECT_NE(text.find("more bytes left out)"), std::string::npos);
    EXPECT_LT(text.size(), 2 * Log::kMaxLineBytes);

    // Past the limit the file starts anew; the older lines are kept in one older file.
    log.SetMaxFileBytes(1000);
    for (int i = 0; i < 40; ++i) LogInfo("line " + std::to_string(i));
    EXPECT_LE(fs::file_size(file), 1000u);
    const fs::path older = dir.Path() / "glyphfield.1.log";
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(older), 1000u);
    // The newest line must be in the current file, not in the one set aside.
    EXPECT_NE(FileText(file).find("line 39\n"), std::string::npos);
    log.CloseFile();
    log.SetMaxFileBytes(Log::kMaxFileBytes);

    // A file already past the limit (an older version never rolled over) rolls over when opened.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(3000, 'x') << '\n';
    log.SetMaxFileBytes(1000);
    ASSERT_TRUE(log.OpenFile(file));
    LogInfo("fresh");
    // The 3001 bytes already there are gone from this file, which holds little more than the new
    // line.
    EXPECT_LT(fs::file_size(file), 100u);
    log.CloseFile();
    log.SetMaxFileBytes(Log::kMaxFileBytes);
    log.SetEchoToStderr(true);
}

}  // namespace
}  // namespace gf
