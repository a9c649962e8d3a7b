#pragma once

namespace gf {

// Where the settings store's writes to its file are made. Reads see every change at once either way,
// and each write (or transaction) reaches the file whole or not at all.
enum class StoreWriting {
    // On the calling thread, synced before the call returns: the caller waits for the disk.
    OnCaller,
    // Handed to a worker thread that writes and syncs them right after, in order: the caller never
    // waits for the disk. A kill in the moment between may lose the last write whole.
    OnWorker,
};

}  // namespace gf
