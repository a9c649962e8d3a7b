#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace gf {

// One player per data folder: a second program started on the folder finds the first and stays out,
// so the two never write their own views of the records over each other. The desktop takes an
// advisory lock on a file in the folder, which the system drops when the holder ends in any way
// (a kill -9 too); a browser build holds its own kind.
class IPlayerLock {
public:
    enum class State {
        Held,       // this program is the folder's player
        Elsewhere,  // another program holds the folder
        Unknown,    // the lock cannot be taken (a read-only folder): nothing can be written either
    };
    virtual ~IPlayerLock() = default;
    // Tries once, never waits. Taking a lock already held by this object answers Held.
    virtual State Take() = 0;
    // Why the last Take did not answer Held, for the log.
    virtual const std::string& Detail() const = 0;
};

// The desktop's lock: flock on `<folder>/glyphfield.lock`, released when the object goes.
std::unique_ptr<IPlayerLock> MakeFolderPlayerLock(const std::filesystem::path& folder);

}  // namespace gf
