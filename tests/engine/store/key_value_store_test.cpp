/*
 * Drives a key-value store kept in an SQLite file through normal use, failing disks and damaged
 * files, and checks what can be read back. A store answers reads from changes still waiting in
 * memory, so a test that asks what reached the file opens a second store on the same path or
 * compares the file's bytes. PendingWrites links the two views: it counts the changes the file
 * does not have yet and returns to zero once they are written. Disk faults are switched on before
 * or after a store is opened, and that order decides whether the file already exists when writing
 * starts to fail.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/store/key_value_store.h"
#include "engine/systems/engine_systems.h"
#include "support/engine_fixture.h"
#include "support/sqlite_fixture.h"
#include "support/file_text.h"

namespace gf {
namespace {

namespace fs = std::filesystem;

// Appends to the whole file name instead of replacing the extension, so "store.db" with "-wal"
// gives "store.db-wal", the name SQLite uses for its write-ahead log.
fs::path WithSuffix(const fs::path& path, const char* suffix) {
    return fs::path(path.string() + suffix);
}

// Lists what was moved aside in a folder, files and directories alike. A moved database may have
// -wal and -shm companions with the same prefix; they are skipped so that one set-aside store
// counts as one entry. The order is that of the directory and is unspecified.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("store.db.unusable-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(entry.path());
    }
    return out;
}

TEST(KeyValueStoreTest, RoundTripAndPersistenceAcrossReopening) {
    test::TempDir dir;
    auto path = dir.Path() / "store.db";
    {
        KeyValueStore store(path);
        EXPECT_FALSE(store.HasKey("a"));
        store.SetString("a", "{\"levelIndex\":12}");
        store.SetString("b", "");
        store.SetString("a", "{\"levelIndex\":13}");
        store.SetString("gone", "x");
        store.DeleteKey("gone");
        EXPECT_EQ(store.GetString("a"), "{\"levelIndex\":13}");
        EXPECT_EQ(store.PendingWrites(), 0u);
    }
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.GetString("a"), "{\"levelIndex\":13}");
    EXPECT_EQ(reopened.GetString("b"), "");
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_EQ(reopened.GetString("missing", "fallback"), "fallback");
    EXPECT_TRUE(reopened.Status().saveProblem.empty());
}

TEST(KeyValueStoreTest, ATransactionWritesItsRecordsTogetherWhenTheOutermostEnds) {
    test::TempDir dir;
    auto path = dir.Path() / "store.db";
    KeyValueStore store(path);
    store.SetString("inventory", "{\"coins\":0}");
    {
        KeyValueStore::Transaction outer(store);
        store.SetString("inventory", "{\"coins\":50}");
        {
            // The inner transaction ends before the checks below, and both records are still
            // pending there: only the end of the outer one writes.
            KeyValueStore::Transaction inner(store);
            store.SetString("gift", "{\"_id\":null}");
        }
        // Served to reads at once, but nothing has reached the file yet: a kill here keeps neither.
        EXPECT_EQ(store.GetString("inventory"), "{\"coins\":50}");
        EXPECT_EQ(store.PendingWrites(), 2u);
        // A separate store on the same path sees only what is committed, so it still reads 0 coins
        // while the first store already answers 50.
        KeyValueStore other(path);
        EXPECT_EQ(other.GetString("inventory"), "{\"coins\":0}");
        EXPECT_FALSE(other.HasKey("gift"));
    }
    EXPECT_EQ(store.PendingWrites(), 0u);
    KeyValueStore other(path);
    EXPECT_EQ(other.GetString("inventory"), "{\"coins\":50}");
    EXPECT_EQ(other.GetString("gift"), "{\"_id\":null}");
}

TEST(KeyValueStoreTest, KeysAreDataNotSql) {
    auto store = KeyValueStore::InMemory();
    // Pasted into a statement, this key would close the string literal and drop the table. The
    // second key shows that the table still takes and returns records afterwards.
    const std::string key = "x'); DROP TABLE kv; --";
    store->SetString(key, "v");
    store->SetString("other", "w");
    EXPECT_EQ(store->GetString(key), "v");
    EXPECT_EQ(store->GetString("other"), "w");
}

// A full disk must not lose a write: it is read back as saved and reaches the file once space returns.
TEST(KeyValueStoreTest, WritesOnAFullDiskAreKeptReadBackAndWrittenWhenSpaceReturns) {
    test::TempDir dir;
    auto path = dir.Path() / "store.db";
    test::FailingDisk disk;
    LogCapture log;
    {
        KeyValueStore store(path);
        store.SetString("level", "1");
        store.SetString("gone", "x");
        // The disk fills only after "level" and "gone" are stored, so the file holds an old value
        // and a record to delete. The waiting changes must hide both from reads.
        disk.SetFull(true);
        store.SetString("level", "2");
        store.SetString("coins", "50");
        store.DeleteKey("gone");
        EXPECT_EQ(store.GetString("level"), "2");
        EXPECT_EQ(store.GetString("coins"), "50");
        EXPECT_FALSE(store.HasKey("gone"));
        // A deletion waits like a write does: "level", "coins" and the removal of "gone" make
        // three.
        EXPECT_EQ(store.PendingWrites(), 3u);
        EXPECT_EQ(store.Status().saveProblem, "the disk is full");
        EXPECT_FALSE(store.RetryPendingWrites());
        ASSERT_EQ(log.Errors().size(), 1u) << "one error for the whole failing spell";
        EXPECT_NE(log.Errors()[0].find(path.string()), std::string::npos);

        disk.SetFull(false);
        // Taken while the store is still failing, so the comparison below shows that recovery
        // itself raises the revision.
        const unsigned revision = store.Status().revision;
        EXPECT_TRUE(store.RetryPendingWrites());
        EXPECT_EQ(store.PendingWrites(), 0u);
        EXPECT_TRUE(store.Status().saveProblem.empty());
        EXPECT_GT(store.Status().revision, revision);
        EXPECT_TRUE(log.Contains("saves again"));
    }
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.GetString("level"), "2");
    EXPECT_EQ(reopened.GetString("coins"), "50");
    EXPECT_FALSE(reopened.HasKey("gone"));
}

// A phone with little space left must not lose it to old copies of a few small records.
TEST(KeyValueStoreTest, ManySavesKeepTheJournalSmall) {
    test::TempDir dir;
    auto path = dir.Path() / "store.db";
    KeyValueStore store(path);
    for (int i = 0; i < 400; ++i) {
        store.SetString("Pelmora.Glyphfield.PlayerProfileModel",
                        "{\"levelIndex\":" + std::to_string(i) + "}");
        store.SetString("Pelmora.Glyphfield.InventoryPlayerProfileModel",
                        std::string(300, 'c') + std::to_string(i));
    }
    // Measured while the store is open, because SQLite normally removes the log when the last
    // connection closes. The log takes whole pages: 800 saves of just one 4096-byte page each
    // would come to about 3.2 MB if it were never reused.
    EXPECT_LE(fs::file_size(WithSuffix(path, "-wal")), 128u * 1024);
    EXPECT_EQ(store.GetString("Pelmora.Glyphfield.PlayerProfileModel"), "{\"levelIndex\":399}");
}

TEST(KeyValueStoreTest, AFullDiskAtStartLeavesNoEmptyFileAndTheStoreIsCreatedOnceSpaceReturns) {
    test::TempDir dir;
    auto path = dir.Path() / "store.db";
    test::FailingDisk disk;
    disk.SetFull(true);
    LogCapture log;
    KeyValueStore store(path);
    store.SetString("level", "3");
    EXPECT_EQ(store.GetString("level"), "3");
    EXPECT_FALSE(fs::exists(path)) << "no 0-byte store.db may stay behind";
    EXPECT_TRUE(log.Contains("no file was created"));
    EXPECT_EQ(store.Status().saveProblem, "the disk is full");

    disk.SetFull(false);
    // The same store object creates the file here; it does not have to be reopened after a failed
    // start.
    EXPECT_TRUE(store.RetryPendingWrites());
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.GetString("level"), "3");
}

TEST(KeyValueStoreTest, AFolderThatCannotBeWrittenServesTheStoredRecordsAndKeepsChangesInMemory) {
    test::TempDir dir;
    auto path = dir.Path() / "store.db";
    {
        KeyValueStore store(path);
        store.SetString("level", "7");
    }
    // Read after the first store has closed and before the folder turns read-only, so the
    // comparison at the end covers the whole life of the second store.
    const std::string before = FileText(path);
    test::FailingDisk disk;
    disk.SetReadOnly(true);
    LogCapture log;
    {
        KeyValueStore store(path);
        EXPECT_EQ(store.GetString("level"), "7");
        store.SetString("level", "8");
        EXPECT_EQ(store.GetString("level"), "8");
        EXPECT_EQ(store.Status().saveProblem, "the data folder cannot be written");
        EXPECT_TRUE(log.Contains("file is left unchanged"));
    }
    // Checked after the block, since the changes are lost only when the store holding them is
    // destroyed. The log capture is declared outside so that it outlives the store.
    EXPECT_TRUE(log.Contains("these changes are lost: level"));
    EXPECT_EQ(FileText(path), before);
}

// Whatever sits where the store should be is moved aside unchanged, never deleted, and a new store
// that saves starts in its place.
TEST(KeyValueStoreTest, AnUnusableStoreIsMovedAsideUnchangedAndAFreshStoreSaves) {
    // One thing that can sit at the store's path: make puts it there, and reason is a part of the
    // text expected in unusableReason, not the whole of it.
    struct Case {
        const char* name;
        void (*make)(const fs::path& path);
        const char* reason;
    };
    const Case cases[] = {
        {"random bytes",
         [](const fs::path& p) { std::ofstream(p, std::ios::binary) << std::string(5000, '\x9c'); },
         "not a database"},
        {"a text file", [](const fs::path& p) { std::ofstream(p) << "the player's notes"; },
         "not a database"},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "not a file"},
        {"another program's tables",
         [](const fs::path& p) { test::RunSql(p, "CREATE TABLE scores(name TEXT, points INT);"); },
         "another program's tables (scores)"},
        {"a kv table of another shape",
         [](const fs::path& p) { test::RunSql(p, "CREATE TABLE kv(id INTEGER, payload BLOB, extra);"); },
         "columns of another program"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        auto path = dir.Path() / "store.db";
        c.make(path);
        // Must be asked before the store opens, because afterwards the path holds the new
        // database. A folder has no bytes to compare, so for it only the move is checked.
        const bool isFile = fs::is_regular_file(path);
        const std::string before = isFile ? FileText(path) : "";
        LogCapture log;
        {
            KeyValueStore store(path);
            store.SetString("level", "1");
            EXPECT_EQ(store.PendingWrites(), 0u) << c.name;
            EXPECT_TRUE(store.Status().saveProblem.empty()) << c.name;
            EXPECT_NE(store.Status().unusableReason.find(c.reason), std::string::npos)
                << c.name << ": " << store.Status().unusableReason;
            auto aside = AsideFiles(dir.Path());
            // Stops the test unless there is exactly one entry, since aside[0] is read below.
            ASSERT_EQ(aside.size(), 1u) << c.name;
            EXPECT_EQ(store.Status().setAside, aside[0]) << c.name;
            if (isFile) {
                EXPECT_EQ(FileText(aside[0]), before) << c.name << ": the old file must not change";
            }
            EXPECT_TRUE(log.Contains(aside[0].string())) << c.name;
        }
        KeyValueStore reopened(path);
        EXPECT_EQ(reopened.GetString("level"), "1") << c.name;
        // setAside describes the current opening only: the old copy still lies in the folder, but
        // this store moved nothing.
        EXPECT_TRUE(reopened.Status().setAside.empty()) << c.name << ": the new store is sound";
    }
}

TEST(KeyValueStoreTest, RecordsThatCanStillBeReadFromAHalfStoreAreSalvaged) {
    test::TempDir dir;
    auto path = dir.Path() / "store.db";
    const std::string big(3000, 'v');  // a page or so per record, so that half the file holds some
    {
        KeyValueStore store(path);
        for (int i = 0; i < 40; ++i) store.SetString("key" + std::to_string(i), big + std::to_string(i));
    }
    const auto size = fs::file_size(path);
    // The store is closed by now, so its records are in the main file and not in the log. Cutting
    // that file in half loses some of the 40 and leaves others, hence the strict bounds below.
    fs::resize_file(path, size / 2);
    LogCapture log;
    KeyValueStore store(path);
    const std::size_t salvaged = store.Status().salvagedRecords;
    EXPECT_GT(salvaged, 0u);
    EXPECT_LT(salvaged, 40u);
    EXPECT_EQ(AsideFiles(dir.Path()).size(), 1u);
    std::size_t readable = 0;
    for (int i = 0; i < 40; ++i) {
        auto value = store.GetString("key" + std::to_string(i));
        if (!value) continue;
        ++readable;
        // Each value ends in its own index, so a record salvaged under the wrong key fails too.
        // Comparing inside EXPECT_TRUE keeps 3000-character strings out of the failure message.
        EXPECT_TRUE(*value == big + std::to_string(i)) << "key" << i << " is salvaged damaged";
    }
    EXPECT_EQ(readable, salvaged);
    EXPECT_EQ(store.PendingWrites(), 0u) << "salvaged records are in the new file";
}

TEST(KeyValueStoreTest, TheEngineRetriesWaitingWritesWhileFramesRun) {
    test::TempDir dir;
    test::FailingDisk disk;
    Engine::Options options;
    options.dataDirectory = dir.Path();
    options.assetsDirectory = test::AssetsDir();
    Engine engine(options, CreateEngineSystems);
    // The engine starts on a working disk; only the later write fails. Thirty frames of 0.5 s give
    // it 15 s to retry, and the write must still be waiting after them.
    disk.SetFull(true);
    engine.Store().SetString("level", "4");
    for (int i = 0; i < 30; ++i) engine.Frame(0.5);
    EXPECT_EQ(engine.Store().PendingWrites(), 1u);
    disk.SetFull(false);
    // Nothing here calls RetryPendingWrites: running frames alone must bring the count to zero.
    for (int i = 0; i < 30; ++i) engine.Frame(0.5);
    EXPECT_EQ(engine.Store().PendingWrites(), 0u);
}

}  // namespace
}  // namespace gf
