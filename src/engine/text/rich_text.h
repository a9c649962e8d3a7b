#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace gf {

// One character of the visible text with the style the tags around it gave it.
struct StyledCharacter {
    char32_t character = 0;
    float size = -1;  // absolute size from <size=N>; negative = the text's own size
    bool bold = false;
    std::optional<Color> color;  // from <color=...>
};

// Splits UTF-8 into characters and, when `rich` is set, applies the tags <size=N> (N in units,
// optionally "px"; "N%" is relative to the text's size), <b>, <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA|name>
// and their closing tags. Tags make no characters; anything that is not a known tag is shown as it
// stands. Invalid UTF-8 bytes show as U+FFFD.
std::vector<StyledCharacter> ParseRichText(std::string_view utf8, bool rich, float baseSize);
// The same into `out`, whose room is reused.
void ParseRichText(std::string_view utf8, bool rich, float baseSize, std::vector<StyledCharacter>& out);

// Colour text as used in tags: #RGB, #RGBA, #RRGGBB, #RRGGBBAA (any case) or a colour name.
std::optional<Color> ParseRichTextColor(std::string_view text);

}  // namespace gf
