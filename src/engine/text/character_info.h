#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace gf {

// One character of a laid-out text. Corners are in the text's local space, after alignment, and
// describe exactly the quad the renderer draws for the glyph. Tags of rich text make no characters;
// a line break is a character with an empty box.
struct CharacterInfo {
    char32_t character = 0;
    int index = 0;  // position in the visible text (tags removed), counted in characters
    Vec3 bottomLeft, topLeft, topRight, bottomRight;
    bool isVisible = false;  // false for spaces, line breaks and truncated characters
    int line = 0;
    float pointSize = 0;  // font size the character was laid out at
    bool bold = false;
    float advance = 0;  // pen advance in local units
    Vec2 origin;        // pen position on the baseline, local space
};

}  // namespace gf
