#pragma once

#include <filesystem>
#include <string>

namespace gf::test {

// Runs SQL on the database file at `path` (created when missing); fails the test on an error.
void RunSql(const std::filesystem::path& path, const std::string& sql);

// Makes every SQLite file of this process behave like one on a failing disk while alive: it
// becomes SQLite's default file layer, passing everything through to the real one except what the
// switches below refuse.
class FailingDisk {
public:
    FailingDisk();
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // Writes fail as on a full disk (files can still be created, empty).
    void SetFull(bool full);
    // Files cannot be opened for writing, as in a folder the game may not write.
    void SetReadOnly(bool readOnly);
    // How many times the calling thread has asked the disk to sync a file while one is alive.
    static int SyncsOnThisThread();
};

}  // namespace gf::test
