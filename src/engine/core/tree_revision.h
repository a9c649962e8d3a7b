#pragma once

#include <cstdint>

namespace gf {

// A count that goes up whenever what is drawn could change shape: an object is created, destroyed,
// moved to another parent or sibling place, or switched on or off; a component is added or switched
// on or off; a canvas's sorting changes. Whoever builds something from the object trees (the
// renderer's draw list) keeps it while the count stays. One count for the whole program: objects
// of any engine, on any thread, raise it.
std::uint64_t TreeRevision();
void MarkTreeChanged();

}  // namespace gf
