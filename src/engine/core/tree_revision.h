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

// A count that goes up whenever something drawn could look different without the trees changing
// shape or any rectangle moving: a graphic's colour, sprite, text or material, a group's alpha, a
// shadow. With TreeRevision and TransformRevision (rect_transform.h) it tells the renderer that a
// frame would come out as the last one did, without building it.
std::uint64_t AppearanceRevision();
void MarkAppearanceChanged();

}  // namespace gf
