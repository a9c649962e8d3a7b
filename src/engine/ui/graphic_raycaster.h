#pragma once

#include "engine/core/component.h"

namespace gf {

// The pointer-input receiver of a canvas. A canvas without one takes pointers; with one, it takes
// pointers only while the receiver is enabled (the screen stack enables it with the focus). A nested
// canvas with its own receiver follows that one instead.
class GraphicRaycaster : public Component {};

}  // namespace gf
