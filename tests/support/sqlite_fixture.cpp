/*
 * Slips a thin file layer (VFS) between SQLite and the platform's own, so that tests can refuse
 * writes or opens and count syncs. Open builds a wrapper and the real file in one block; the
 * functions in g_methods unwrap it and forward. FailingDisk makes the layer the default and hands
 * the default back at its end. A connection takes its layer when it opens, so one opened earlier
 * is unaffected.
 */
#include "support/sqlite_fixture.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

namespace gf::test {

namespace {

// Process-wide and atomic, as SQLite may run on other threads while the test flips a switch.
std::atomic<bool> g_full{false};
std::atomic<bool> g_readOnly{false};
sqlite3_vfs* g_real = nullptr;
// SQLite keeps pointers to the registered layer and open files point at the method table, so both
// need static lifetime.
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;
// No call resets it, so compare readings from before and after.
thread_local int t_syncs = 0;

struct ShimFile {
    // Must stay first: SQLite passes a pointer to this base, and Real casts it back to the whole
    // wrapper.
    sqlite3_file base;
    sqlite3_file* real;
};

// Rounds the wrapper's size up to a multiple of 16 to keep the real file aligned: 16 stays 16, 24
// becomes 32.
constexpr std::size_t kRealOffset = (sizeof(ShimFile) + 15) / 16 * 16;

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Only writes are refused; reads, truncation and syncs still go through.
    if (g_full) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    // Counted before forwarding, so a sync that fails counts too.
    ++t_syncs;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // SQLite calls xClose only when this is set, so a refused open leaves nothing to close.
    shim->base.pMethods = nullptr;
    if (g_readOnly && (flags & SQLITE_OPEN_READWRITE)) return SQLITE_CANTOPEN;
    shim->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
    int rc = g_real->xOpen(g_real, name, shim->real, flags, outFlags);
    // Follows the real file's methods rather than `rc`, because a failed open that set them still
    // needs its xClose.
    if (shim->real->pMethods) shim->base.pMethods = &g_methods;
    return rc;
}

void Install() {
    // Once registered, the layer may itself be the default; looking it up again would make it
    // forward to itself.
    if (g_real) return;
    g_real = sqlite3_vfs_find(nullptr);
    // The copy keeps the real layer's other functions, such as deleting and existence checks.
    g_vfs = *g_real;
    g_vfs.zName = "glyphfield-failing-disk";
    // SQLite allocates this many bytes per file: with an offset of 16 and a real size of 120, 136.
    g_vfs.szOsFile = static_cast<int>(kRealOffset) + g_real->szOsFile;
    g_vfs.xOpen = Open;
    g_vfs.pNext = nullptr;
    // Version 2 includes the shared-memory calls that WAL uses; the two null entries are the
    // memory-mapping calls of version 3.
    g_methods = sqlite3_io_methods{2,
                                   Close,
                                   Read,
                                   Write,
                                   Truncate,
                                   Sync,
                                   FileSize,
                                   Lock,
                                   Unlock,
                                   CheckReservedLock,
                                   FileControl,
                                   SectorSize,
                                   DeviceCharacteristics,
                                   ShmMap,
                                   ShmLock,
                                   ShmBarrier,
                                   ShmUnmap,
                                   nullptr,
                                   nullptr};
    sqlite3_vfs_register(&g_vfs, 1);
}

}  // namespace

void RunSql(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Expects rather than asserts, so that the message is freed and the database closed after a
    // failure too.
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

FailingDisk::FailingDisk() {
    Install();
    // Install registers only the first time; this makes the layer the default again after an
    // earlier FailingDisk gave that up.
    sqlite3_vfs_register(&g_vfs, 1);
    g_full = false;
    g_readOnly = false;
}

FailingDisk::~FailingDisk() {
    g_full = false;
    g_readOnly = false;
    // Re-registering the real layer only moves the default. Ours stays registered, so files still
    // open through it keep working.
    sqlite3_vfs_register(g_real, 1);
}

void FailingDisk::SetFull(bool full) {
    g_full = full;
}

void FailingDisk::SetReadOnly(bool readOnly) {
    g_readOnly = readOnly;
}

int FailingDisk::SyncsOnThisThread() {
    return t_syncs;
}

}  // namespace gf::test
