#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace gf {

// Reading and writing the files of the player's data folder, where other programs, sync tools and
// mistakes put odd things: a FIFO or a device where a file is expected, a symlink pointing out of
// the folder, a file of a gigabyte, a full disk. Everything here opens without blocking, reads
// regular files only, never writes through a symlink and creates files and folders with fixed modes
// whatever the umask. Errors come back as text for the caller's log line (this layer has no log).

// The widest modes the game creates: the owner writes, others at most read.
inline constexpr mode_t kFileMode = 0644;
inline constexpr mode_t kPrivateFileMode = 0600;  // read by the owner alone (the messaging token)
inline constexpr mode_t kFolderMode = 0755;

struct FileRead {
    enum class Status { Ok, Missing, NotRegular, TooLarge, Failed };
    Status status = Status::Failed;
    std::string text;
    std::string error;  // why there is no text, e.g. "is a FIFO, not a regular file"
    bool Ok() const { return status == Status::Ok; }
};

// The whole of a regular file of at most `maxBytes`. Follows a symlink (reading is harmless), never
// waits on a FIFO or a device.
FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// Replaces `file` by `data`: written to `<file>.tmp`, synced, renamed over `file`. On any failure
// the old file stays as it was. A symlink named `file` or `<file>.tmp` is replaced, never followed.
// Returns an empty text when done, else what went wrong.
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view data,
                                mode_t mode = kFileMode);

// Opens `file` for appending, creating it with `mode`: a regular file only, never through a
// symlink, never blocking. Returns the descriptor, or -1 with `error` set.
int OpenForAppend(const std::filesystem::path& file, mode_t mode, std::string& error);

// Writes all of `data` at the descriptor's position (retrying short writes). On a failure part of
// `data` may be written; `error` tells why.
bool WriteAll(int fd, std::string_view data, std::string& error);

// Makes `folder` and any missing folders above it with kFolderMode. Returns an empty text when
// `folder` is a folder (an existing symlink to one counts: the player may have placed it).
std::string MakeFolders(const std::filesystem::path& folder);

// Makes `root / relative` folder by folder below `root`, refusing any part that is a symlink or
// not a folder: what the game puts there stays inside `root`. Returns an empty text when done.
std::string MakeFolderWithin(const std::filesystem::path& root, const std::filesystem::path& relative);

// Moves the regular file `from` to `to` without replacing anything at `to`; a symlink or any other
// kind of entry at `from` is refused. Returns an empty text when done.
std::string MoveRegularFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Takes away every permission bit of the regular file `file` beyond `mode` (a symlink is left
// alone). Returns an empty text when done or when there was nothing to take away.
std::string NarrowMode(const std::filesystem::path& file, mode_t mode);

// What kind of entry `mode` stands for: "a FIFO", "a symlink", "a folder", ...
std::string DescribeFileKind(mode_t mode);

// Whether `bytes` more can go into the filesystem of `folder` and still leave the reserve that
// the player's progress needs: a quarter of the filesystem, at most 16 MB. Logs and analytics ask
// before they grow; when the filesystem cannot be asked, the answer is yes.
bool LeavesReserve(const std::filesystem::path& folder, std::uintmax_t bytes);

}  // namespace gf
