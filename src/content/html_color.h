#pragma once

#include <optional>
#include <string_view>

#include "engine/core/math.h"

namespace gf {

// Reads an HTML-style colour text: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in any case;
// without alpha the colour is opaque) or one of the usual web colour names. Nothing for other text.
std::optional<Color> TryParseHtmlColor(std::string_view text);

}  // namespace gf
