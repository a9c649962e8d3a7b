/*
 * Converts sRGB colours to CIE L*a*b* to compare their hues, and to relative luminance to compare
 * their contrast. ColorsFor puts each palette colour to SharesHue, which works from the chroma and
 * hue angle that ToLab yields; LetterColorOn rests on ContrastRatio alone. The functions depend on
 * nothing but their arguments.
 */
#include "content/bar_palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gf::bar_palette {

namespace {

float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(Color c) {
    return 0.2126f * ToLinear(c.r) + 0.7152f * ToLinear(c.g) + 0.0722f * ToLinear(c.b);
}

}  // namespace

Lab ToLab(Color color) {
    const float r = ToLinear(color.r), g = ToLinear(color.g), b = ToLinear(color.b);
    const float x = (0.4124564f * r + 0.3575761f * g + 0.1804375f * b) / 0.95047f;
    const float y = 0.2126729f * r + 0.7151522f * g + 0.0721750f * b;
    const float z = (0.0193339f * r + 0.1191920f * g + 0.9503041f * b) / 1.08883f;
    // The cube root is infinitely steep at zero, so from d cubed (about 0.0089) down a straight
    // line takes over; both give 6/29 where they meet.
    const auto f = [](float t) {
        constexpr float d = 6.0f / 29.0f;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0f / 29.0f;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

float HueDegrees(Color color) {
    const Lab lab = ToLab(color);
    const float degrees = std::atan2(lab.b, lab.a) * 180.0f / std::numbers::pi_v<float>;
    return degrees < 0 ? degrees + 360 : degrees;
}

float Chroma(Color color) {
    const Lab lab = ToLab(color);
    return std::hypot(lab.a, lab.b);
}

float ContrastRatio(Color a, Color b) {
    float la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05f) / (lb + 0.05f);
}

Color LetterColorOn(Color bar, Color light, Color dark) {
    return ContrastRatio(bar, light) >= ContrastRatio(bar, dark) ? light : dark;
}

bool SharesHue(Color bar, Color collection) {
    // Near grey the hue angle is mere noise, so chroma is tested before any angle is compared.
    if (Chroma(bar) < kMinChroma || Chroma(collection) < kMinChroma) return false;
    const float apart = std::fabs(HueDegrees(bar) - HueDegrees(collection));
    // Hue is a circle: 350 and 10 degrees differ by 340, but min(340, 20) gives the true gap of
    // 20, which counts as shared.
    return std::min(apart, 360 - apart) < kHueGapDegrees;
}

std::vector<Color> ColorsFor(const std::vector<Color>& palette, Color collection) {
    std::vector<Color> kept;
    kept.reserve(palette.size());
    for (const Color& c : palette)
        if (!SharesHue(c, collection)) kept.push_back(c);
    return kept.size() >= kMinColors ? kept : palette;
}

}  // namespace gf::bar_palette
