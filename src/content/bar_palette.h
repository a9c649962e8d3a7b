#pragma once

#include <vector>

#include "engine/core/math.h"

namespace gf {

// The rules the found-word bars' colours follow, kept in one place so that the board, the boosters,
// the selected-letters pill and the checks of the packaged palette and catalogue agree.
namespace bar_palette {

// Two colours whose CIE L*C*h hue angles are closer than this are of one hue.
inline constexpr float kHueGapDegrees = 30.0f;
// Below this CIE chroma a colour counts as grey, of no hue.
inline constexpr float kMinChroma = 20.0f;
// A level never draws from fewer bar colours than this, whatever its collection's colour.
inline constexpr std::size_t kMinColors = 2;

// CIE L*a*b* (D65 white) of an sRGB colour, its alpha ignored.
struct Lab {
    float l = 0, a = 0, b = 0;
};
Lab ToLab(Color color);
// Hue angle in degrees (0 to 360) and chroma of a colour in CIE L*C*h.
float HueDegrees(Color color);
float Chroma(Color color);

// WCAG 2 contrast ratio of two opaque colours (1 to 21).
float ContrastRatio(Color a, Color b);

// Letters drawn on a bar of `bar`: `light` on a deep bar, `dark` on a pastel one, whichever of
// the two reads better. The alpha of the result is the chosen colour's own.
Color LetterColorOn(Color bar, Color light, Color dark);

// True when the bar is of the collection's own hue: both have colour and their hue angles are
// less than kHueGapDegrees apart. Such a bar would melt into the collection's background.
bool SharesHue(Color bar, Color collection);

// The colours a level of a collection takes its bars from: the palette in its order without the
// colours of the collection's hue. If that would leave fewer than kMinColors, the whole palette.
std::vector<Color> ColorsFor(const std::vector<Color>& palette, Color collection);

}  // namespace bar_palette
}  // namespace gf
