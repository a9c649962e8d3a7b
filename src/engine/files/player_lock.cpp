/*
 * Claims a folder by holding an exclusive flock on a file inside it. The open descriptor is the
 * claim, so the object keeps it until its destructor runs; a failed Take keeps no descriptor and
 * can simply be tried again.
 */
#include "engine/files/player_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/files/data_files.h"

namespace gf {

namespace {

class FolderPlayerLock final : public IPlayerLock {
public:
    explicit FolderPlayerLock(std::filesystem::path file) : _file(std::move(file)) {}
    ~FolderPlayerLock() override {
        if (_fd >= 0) ::close(_fd);  // closing drops the lock
    }

    State Take() override {
        if (_fd >= 0) return State::Held;
        _detail.clear();
        // The lock file holds nothing; it is never written, only locked.
        int fd = ::open(_file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                        kFileMode);
        // On a read-only filesystem, or in a folder where nothing may be created, a lock file that
        // already exists can still be opened without O_CREAT, and flock needs no write access.
        if (fd < 0 && (errno == EROFS || errno == EACCES))
            fd = ::open(_file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            _detail = _file.string() + " cannot be opened: " + std::strerror(errno);
            return State::Unknown;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Saved before close, which may overwrite errno; both the choice of state and the
            // message below depend on it.
            const int code = errno;
            ::close(fd);
            if (code == EWOULDBLOCK) {
                _detail = _file.string() + " is locked by another program";
                return State::Elsewhere;
            }
            _detail = _file.string() + " cannot be locked: " + std::strerror(code);
            return State::Unknown;
        }
        _fd = fd;
        return State::Held;
    }

    const std::string& Detail() const override { return _detail; }

private:
    std::filesystem::path _file;
    int _fd = -1;
    std::string _detail;
};

}  // namespace

std::unique_ptr<IPlayerLock> MakeFolderPlayerLock(const std::filesystem::path& folder) {
    return std::make_unique<FolderPlayerLock>(folder / "glyphfield.lock");
}

}  // namespace gf
