/*
 * Checks a key-value store that writes to its file either on the calling thread or on a worker,
 * with FailingDisk counting syncs and simulating a full disk. Each test changes values, reads them
 * back from the same store at once, then opens another store on the path to see what reached the
 * file. WaitUntilWritten comes before checks that depend on the worker's progress. Inner scopes
 * close a store before its file is reopened or the log is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/log.h"
#include "engine/store/key_value_store.h"
#include "support/engine_fixture.h"
#include "support/sqlite_fixture.h"

namespace gf {
namespace {

namespace fs = std::filesystem;
using Writing = KeyValueStore::Writing;

struct WritingCase {
    const char* name;
    Writing writing;
    bool damagedFileAtStart;  // the store begins by moving it aside and opening a fresh one
};

class StoreWritingTest : public ::testing::TestWithParam<WritingCase> {};

TEST_P(StoreWritingTest, ReadsSeeChangesAtOnceTheFileGetsThemWholeAndOnlyTheCallerOnItsOwnWaitsForTheDisk) {
    const WritingCase& c = GetParam();
    test::TempDir dir;
    const fs::path path = dir.Path() / "store.db";
    // The stream is a temporary, so the file is written and closed before the store opens it.
    if (c.damagedFileAtStart) std::ofstream(path) << "not a database, and long enough to look like one";
    test::FailingDisk disk;  // counts syncs
    {
        KeyValueStore store(path, c.writing);
        // Taken after the store has opened, so syncs made by opening it don't count as syncs of
        // the writes below.
        const int before = test::FailingDisk::SyncsOnThisThread();
        store.SetString("progress", "{\"levelIndex\":4}");
        store.SetString("gift", "{}");
        {
            // The changes in this scope belong together. They include a rewrite of one earlier key
            // and the removal of another, so the file must end up with the newest state.
            KeyValueStore::Transaction frame(store);
            store.SetString("coins", "{\"amount\":120}");
            store.SetString("progress", "{\"levelIndex\":5}");
            store.DeleteKey("gift");
            EXPECT_EQ(store.GetString("progress"), "{\"levelIndex\":5}");
        }
        EXPECT_EQ(store.GetString("coins"), "{\"amount\":120}");
        EXPECT_FALSE(store.HasKey("gift"));
        // The count is per thread. With a worker the caller's count must stay as it was, and with
        // OnCaller it must have grown.
        EXPECT_EQ(test::FailingDisk::SyncsOnThisThread() > before, c.writing == Writing::OnCaller);
        store.WaitUntilWritten();
        EXPECT_EQ(store.PendingWrites(), 0u);
        EXPECT_TRUE(store.Status().saveProblem.empty());
        KeyValueStore other(path);  // another connection reads what reached the file
        EXPECT_EQ(other.GetString("progress"), "{\"levelIndex\":5}");
        EXPECT_FALSE(other.HasKey("gift"));
    }
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.GetString("coins"), "{\"amount\":120}");
}

INSTANTIATE_TEST_SUITE_P(Writings, StoreWritingTest,
                         ::testing::Values(WritingCase{"OnCaller", Writing::OnCaller, false},
                                           WritingCase{"OnWorker", Writing::OnWorker, false},
                                           WritingCase{"OnWorkerAfterMovingADamagedFileAside",
                                                       Writing::OnWorker, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Letters repeat every 26 numbers, so 0 gives 200 times 'a', 3 gives 'd' and 27 gives 'b'. A value
// stored under a neighbouring key would therefore be noticed.
std::string Filler(int i) {
    return std::string(200, static_cast<char>('a' + i % 26));
}

TEST(StoreWriterTest, ManyWritesWhileTheWorkerWritesReadBackNewestAndAllReachTheFile) {
    test::TempDir dir;
    const fs::path path = dir.Path() / "store.db";
    constexpr int kWrites = 400;
    {
        KeyValueStore store(path, Writing::OnWorker);
        for (int i = 0; i < kWrites; ++i) {
            // Single writes and frame-sized transactions, one key rewritten all along.
            KeyValueStore::Transaction frame(store);
            store.SetString("level", std::to_string(i));
            // Every third turn puts two changes in one transaction, which leaves 134 filler keys,
            // from key0 to key399.
            if (i % 3 == 0) store.SetString("key" + std::to_string(i), Filler(i));
            // The worker may still be behind here, yet a read must already return this turn's
            // value.
            ASSERT_EQ(store.GetString("level"), std::to_string(i));
        }
        EXPECT_TRUE(store.Status().saveProblem.empty());
    }  // closed at once: what was handed over is still written
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.GetString("level"), std::to_string(kWrites - 1));
    for (int i = 0; i < kWrites; i += 3)
        ASSERT_EQ(reopened.GetString("key" + std::to_string(i)), Filler(i)) << i;
}

TEST(StoreWriterTest, AFullDiskKeepsChangesReadableAndWritesThemInOrderOnceSpaceComesBack) {
    test::TempDir dir;
    const fs::path path = dir.Path() / "store.db";
    test::FailingDisk disk;
    LogCapture log;
    {
        KeyValueStore store(path, Writing::OnWorker);
        store.SetString("coins", "1");
        // Makes sure coins is 1 in the file before the disk fills up, so the later 2 is a change
        // to a saved value.
        store.WaitUntilWritten();
        disk.SetFull(true);
        store.SetString("level", "4");
        store.SetString("coins", "2");
        // Returns even though nothing could be saved; the two changed keys then count as pending.
        store.WaitUntilWritten();
        EXPECT_EQ(store.Status().saveProblem, "the disk is full");
        EXPECT_EQ(store.PendingWrites(), 2u);
        EXPECT_EQ(store.GetString("level"), "4");
        // Held back until a change or a retry, not handed over at every frame's end.
        { KeyValueStore::Transaction frame(store); }
        EXPECT_EQ(store.PendingWrites(), 2u);
        store.SetString("level", "5");  // newer than what waits: the older value must not land after it
        store.WaitUntilWritten();
        EXPECT_EQ(store.GetString("level"), "5");

        disk.SetFull(false);
        // The retry must hand over what was held back. Had the old level 4 been written after 5,
        // the reopened store below would show it.
        EXPECT_TRUE(store.RetryPendingWrites());
        store.WaitUntilWritten();
        EXPECT_EQ(store.PendingWrites(), 0u);
        EXPECT_TRUE(store.Status().saveProblem.empty());
        EXPECT_TRUE(log.Contains("saves again"));
    }
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.GetString("level"), "5");
    EXPECT_EQ(reopened.GetString("coins"), "2");
}

TEST(StoreWriterTest, ClosingWhileTheDiskIsFullSaysWhatIsLost) {
    test::TempDir dir;
    test::FailingDisk disk;
    // Declared before the store, so it is still capturing when the store's destructor reports the
    // loss.
    LogCapture log;
    {
        KeyValueStore store(dir.Path() / "store.db", Writing::OnWorker);
        disk.SetFull(true);
        store.SetString("level", "4");
    }
    EXPECT_TRUE(log.Contains("these changes are lost: level"));
}

}  // namespace
}  // namespace gf
