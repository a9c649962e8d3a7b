/*
 * Keeps two process-wide counters starting at 1, so a saved 0 matches neither; relaxed order is
 * enough because a count publishes no other data, only that something changed.
 */
#include "engine/core/tree_revision.h"

#include <atomic>

namespace gf {

namespace {
std::atomic<std::uint64_t> gRevision{1};
std::atomic<std::uint64_t> gAppearance{1};
}  // namespace

std::uint64_t TreeRevision() {
    return gRevision.load(std::memory_order_relaxed);
}

void MarkTreeChanged() {
    gRevision.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t AppearanceRevision() {
    return gAppearance.load(std::memory_order_relaxed);
}

void MarkAppearanceChanged() {
    gAppearance.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace gf
