/*
 * Reads, appends to, replaces, moves and narrows files and makes folders through POSIX calls,
 * turning away FIFOs, devices and the like where a regular file is expected. Reading, appending
 * and narrowing open the file first and examine the descriptor, so the check and the use concern
 * the same file even if its name is switched meanwhile. Replacing goes through a temporary file
 * beside the target, using WriteAll for the bytes and SyncFolder for the rename. Functions
 * returning a string give an empty one for success and otherwise the reason.
 */
#include "engine/files/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace gf {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

// Closes a descriptor when the scope ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }
    // Hands the descriptor to the caller; the -1 left behind keeps the destructor from closing it
    // too.
    int Release() { return std::exchange(_fd, -1); }

private:
    int _fd;
};

std::string KindError(mode_t mode) {
    return "is " + DescribeFileKind(mode) + ", not a regular file";
}

// Makes a finished rename in the folder last through a power loss. It is best effort, as the new
// file is already in place; an empty path, the parent of a bare file name, means the current
// folder.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string DescribeFileKind(mode_t mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symlink";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "an unknown kind of file";
}

FileRead ReadRegularFile(const fs::path& file, std::size_t maxBytes) {
    FileRead out;
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here before its kind could
    // be checked. Symlinks are followed.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        const int error = errno;
        out.status = error == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed;
        out.error = error == ENOENT ? "no such file" : "cannot be opened: " + Reason(error);
        return out;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        out.error = "cannot be examined: " + Reason(errno);
        return out;
    }
    if (!S_ISREG(info.st_mode)) {
        out.status = FileRead::Status::NotRegular;
        out.error = KindError(info.st_mode);
        return out;
    }
    const auto size = static_cast<std::uintmax_t>(std::max<off_t>(info.st_size, 0));
    auto tooLarge = [&](std::uintmax_t bytes) {
        out.status = FileRead::Status::TooLarge;
        out.text.clear();
        out.error = "is " + std::to_string(bytes) + " bytes, more than the " + std::to_string(maxBytes) +
                    " bytes it may have";
        return out;
    };
    if (size > maxBytes) return tooLarge(size);
    out.text.resize(static_cast<std::size_t>(size));
    std::size_t have = 0;
    // Takes bytes beyond the size first seen. With 10 bytes seen and 15 present, one read may fill
    // the text and the next put 5 here, which are appended; with maxBytes 12 that gives TooLarge
    // instead. A file reporting size 0 is read wholly this way.
    char extra[4096];
    for (;;) {
        // Reads on past the size seen, in case the file grew meanwhile.
        char* into = have < out.text.size() ? out.text.data() + have : extra;
        const std::size_t room = have < out.text.size() ? out.text.size() - have : sizeof extra;
        const ssize_t n = ::read(fd.Get(), into, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.text.clear();
            out.error = "cannot be read: " + Reason(errno);
            return out;
        }
        // Only a read of 0 bytes ends the loop; a short read just goes round again.
        if (n == 0) break;
        if (into == extra) {
            if (have + static_cast<std::size_t>(n) > maxBytes) return tooLarge(have + static_cast<std::size_t>(n));
            out.text.append(extra, static_cast<std::size_t>(n));
        }
        have += static_cast<std::size_t>(n);
    }
    // A file that shrank leaves unread zero bytes at the end: 10 seen but 6 read cuts the text to
    // 6.
    out.text.resize(std::min(have, out.text.size()));
    out.status = FileRead::Status::Ok;
    return out;
}

// A write may take only part of the data, so the rest is offered again until none is left. On
// failure the part already written stays in the file.
bool WriteAll(int fd, std::string_view data, std::string& error) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Reason(errno);
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The caller owns the returned descriptor and must close it; -1 means failure, with the reason in
// error. A symlink as the last part of the path is refused.
int OpenForAppend(const fs::path& file, mode_t mode, std::string& error) {
    Descriptor fd(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                         mode));
    if (fd.Get() < 0) {
        // Saved before lstat can overwrite it. The lstat finds the plainer reason: a symlink fails
        // the open with ELOOP and a FIFO without a reader with ENXIO, and both are then named by
        // kind.
        const int code = errno;
        struct stat info {};
        if (::lstat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            error = KindError(info.st_mode) + "; nothing is written to it";
        else
            error = "cannot be opened for writing: " + Reason(code);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = KindError(info.st_mode) + "; nothing is written to it";
        return -1;
    }
    // Writes to a regular file wait for the disk as usual.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd.Release();
}

// Readers of the name see either the old content or the whole new one, since rename swaps them in
// one step. The temporary name is fixed, so two writers of the same file at once would disturb
// each other.
std::string WriteFileAtomically(const fs::path& file, std::string_view data, mode_t mode) {
    fs::path temporary = file;
    temporary += ".tmp";
    // Whatever a run before left under the temporary name goes, a symlink as a link.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT)
        return temporary.filename().string() + " is in the way: " + Reason(errno);
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (fd.Get() < 0) return "cannot create " + temporary.filename().string() + ": " + Reason(errno);
    std::string error;
    bool ok = WriteAll(fd.Get(), data, error);
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (ok && ::fsync(fd.Get()) != 0) {
        ok = false;
        error = Reason(errno);
    }
    // The close comes first in the condition so that it runs even after a failed write; the
    // earlier error is then kept.
    if (::close(fd.Release()) != 0 && ok) {
        ok = false;
        error = Reason(errno);
    }
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return "cannot replace " + file.filename().string() + ": " + Reason(code);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return "cannot write " + temporary.filename().string() + ": " + error;
    }
    SyncFolder(file.parent_path());
    return {};
}

std::string MakeFolders(const fs::path& folder) {
    fs::path so_far;
    for (const fs::path& part : folder) {
        so_far /= part;
        if (part == "/" || part.empty()) continue;
        // Any mkdir failure is settled by looking at what is there: an existing folder, or a
        // symlink to one, is accepted and the walk goes on.
        if (::mkdir(so_far.c_str(), kFolderMode) == 0) continue;
        const int code = errno;
        struct stat info {};
        if (::stat(so_far.c_str(), &info) != 0) return "cannot make " + so_far.string() + ": " + Reason(code);
        if (!S_ISDIR(info.st_mode)) return so_far.string() + " is " + DescribeFileKind(info.st_mode) + ", not a folder";
    }
    return {};
}

std::string MakeFolderWithin(const fs::path& root, const fs::path& relative) {
    fs::path so_far = root;
    for (const fs::path& part : relative) {
        // Checked before the part is joined: ".." would climb out of root, and joining "/" would
        // replace the path built so far.
        if (part.empty() || part == "." || part == ".." || part == "/")
            return relative.string() + " does not name a folder below " + root.string();
        so_far /= part;
        struct stat info {};
        // Uses lstat, unlike MakeFolders, so a symlink below root is refused even when it leads to
        // a folder.
        if (::lstat(so_far.c_str(), &info) != 0) {
            if (errno != ENOENT) return "cannot examine " + so_far.string() + ": " + Reason(errno);
            if (::mkdir(so_far.c_str(), kFolderMode) == 0) continue;
            // EEXIST means something took the name since the lstat, so it is examined again and
            // must pass the folder check below.
            if (errno != EEXIST) return "cannot make " + so_far.string() + ": " + Reason(errno);
            if (::lstat(so_far.c_str(), &info) != 0) return "cannot examine " + so_far.string() + ": " + Reason(errno);
        }
        if (!S_ISDIR(info.st_mode))
            return so_far.string() + " is " + DescribeFileKind(info.st_mode) + ", not a folder; nothing is put there";
    }
    return {};
}

std::string MoveRegularFile(const fs::path& from, const fs::path& to) {
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0) return "cannot examine it: " + Reason(errno);
    if (!S_ISREG(info.st_mode)) return KindError(info.st_mode) + "; it is not moved";
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    const int code = errno;
    // EINVAL and ENOSYS say that the filesystem or kernel lacks this kind of move; other errors,
    // such as EEXIST for a taken name, are final.
    if (code != EINVAL && code != ENOSYS) return Reason(code);
#endif
    // A filesystem without the no-replace move.
    if (::lstat(to.c_str(), &info) == 0) return Reason(EEXIST);
    if (::rename(from.c_str(), to.c_str()) != 0) return Reason(errno);
    return {};
}

std::string NarrowMode(const fs::path& file, mode_t mode) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) return "cannot be opened: " + Reason(errno);
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) return "cannot be examined: " + Reason(errno);
    if (!S_ISREG(info.st_mode)) return KindError(info.st_mode);
    const mode_t now = info.st_mode & 07777;
    // Bits are only ever removed. With mode 0600, a file at 0644 becomes 0600, while one at 0400
    // is left alone and gains no write bit.
    if ((now & ~mode) == 0) return {};
    if (::fchmod(fd.Get(), now & mode) != 0) return Reason(errno);
    return {};
}

bool LeavesReserve(const fs::path& folder, std::uintmax_t bytes) {
    struct statvfs info {};
    // When the space cannot be learned, the write is not held back.
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &info) != 0) return true;
    const std::uintmax_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
    const std::uintmax_t total = static_cast<std::uintmax_t>(info.f_blocks) * unit;
    const std::uintmax_t available = static_cast<std::uintmax_t>(info.f_bavail) * unit;
    // The reserve is 16 MiB, or a quarter of a volume smaller than 64 MiB: 10 MiB of a 40 MiB one.
    const std::uintmax_t reserve = std::min<std::uintmax_t>(16u << 20, total / 4);
    // The first test keeps the unsigned subtraction from wrapping. With 20 MiB available and 16
    // MiB reserved, up to 4 MiB may be written.
    return available >= reserve && available - reserve >= bytes;
}

}  // namespace gf
