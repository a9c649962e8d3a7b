/*
 * Checks the text form of pointer events: a record is written as one JSON object and read back
 * unchanged, a text with faulty lines still yields its good records, and an unreadable path yields
 * no result. A faulty line is logged under the given file name and its line number, and reading
 * goes on after it. LogCapture has to exist before the call whose messages are checked.
 */
#include <gtest/gtest.h>

#include "app/pointer_record.h"
#include "engine/log/log.h"
#include "support/engine_fixture.h"

namespace gf::app {
namespace {

TEST(PointerRecord, FormatReadsBackTheSameRecord) {
    const PointerRecord records[] = {
        {0.5, PointerEventKind::Down, {540, 960}, 0},
        {1.25, PointerEventKind::Drag, {12.5f, -3}, 1},
        {2, PointerEventKind::Up, {1080, 1920}, 2},
    };
    for (const auto& r : records) {
        std::string error;
        auto back = ParsePointerRecord(FormatPointerRecord(r), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, r);
    }
    // Pins the exact text too, since a round trip alone would still pass if writer and reader
    // changed together.
    EXPECT_EQ(FormatPointerRecord(records[0]), R"({"t":0.5,"kind":"down","x":540.0,"y":960.0,"id":0})");
}

TEST(PointerRecord, BadLinesAreLoggedWithTheirNumberAndSkipped) {
    const std::string text =
        "{\"t\":0.1,\"kind\":\"down\",\"x\":100,\"y\":200,\"id\":0}\n"
        "\n"
        "not json\n"
        "{\"t\":0.2,\"kind\":\"hover\",\"x\":1,\"y\":1}\n"
        "{\"t\":0.2,\"kind\":\"drag\",\"x\":\"1\",\"y\":1}\n"
        "{\"t\":-1,\"kind\":\"drag\",\"x\":1,\"y\":1}\n"
        "{\"kind\":\"drag\",\"x\":1,\"y\":1}\n"
        "{\"t\":0.3,\"kind\":\"drag\",\"x\":1,\"y\":1,\"id\":-2}\n"
        "{\"t\":0.3,\"kind\":\"drag\",\"x\":1,\"y\":1,\"id\":1.5}\n"
        "[1,2,3]\n"
        "{\"t\":0.3,\"kind\":\"drag\",\"x\":1e300,\"y\":1}\n"
        "{\"t\":0.3,\"kind\":\"drag\",\"x\":1,\"y\":-1e39}\n"
        "{\"t\":0.4,\"kind\":\"drag\",\"x\":150,\"y\":250}\r\n"
        "{\"t\":0.35,\"kind\":\"drag\",\"x\":120,\"y\":220}\n"
        "{\"t\":0.5,\"kind\":\"up\",\"x\":150,\"y\":250,\"id\":0}";
    LogCapture log;
    auto records = ParsePointerRecords(text, "test.jsonl");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, PointerEventKind::Down);
    EXPECT_DOUBLE_EQ(records[1].t, 0.35);  // put in time order
    EXPECT_EQ(records[2].position, (Vec2{150, 250}));
    EXPECT_EQ(records[2].id, 0);  // id may be left out
    EXPECT_EQ(records[3].kind, PointerEventKind::Up);
    EXPECT_EQ(log.Errors().size(), 10u);
    for (int line : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        EXPECT_TRUE(log.Contains("test.jsonl:" + std::to_string(line) + ": line skipped")) << line;
    EXPECT_FALSE(log.Contains("test.jsonl:2:"));
}

TEST(PointerRecord, AFileThatCannotBeReadIsNoReplayAndAnError) {
    LogCapture log;
    EXPECT_FALSE(LoadPointerRecords("/nonexistent/replay.jsonl"));
    EXPECT_TRUE(log.Contains("cannot open"));
    test::TempDir dir;
    // This path exists, so it has to fail with a different message from the missing file above.
    EXPECT_FALSE(LoadPointerRecords(dir.Path()));
    EXPECT_TRUE(log.Contains("is a folder"));
}

}  // namespace
}  // namespace gf::app
