/*
 * Counts marked changes in one atomic number, starting at 1; its relaxed order publishes no other
 * data.
 */
#include "engine/core/tree_revision.h"

#include <atomic>

namespace gf {

namespace {
std::atomic<std::uint64_t> gRevision{1};
}  // namespace

std::uint64_t TreeRevision() {
    return gRevision.load(std::memory_order_relaxed);
}

void MarkTreeChanged() {
    gRevision.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace gf
