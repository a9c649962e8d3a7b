// The colours players read letters on: the highlight bars (white letters while dragging, the resting
// slate once a word is kept), the selected-letters pill (white on the bar colour) and the title pill and
// buttons (white on the collection colour). Letters on them must read at 3:1 or better (the WCAG 2
// large-text level), and two bars found one after the other must not look alike, also to colour-blind
// players.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "content/configuration_data.h"
#include "content/html_color.h"
#include "content/level_list.h"
#include "engine/resources/resources.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

using Rgb = std::array<double, 3>;  // linear-light sRGB, 0..1
using Matrix = std::array<Rgb, 3>;

double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A colour as it is seen: its alpha mixed over the backdrop, in gamma-encoded sRGB.
Color Over(Color c, Color backdrop) {
    return {c.r * c.a + backdrop.r * (1 - c.a), c.g * c.a + backdrop.g * (1 - c.a),
            c.b * c.a + backdrop.b * (1 - c.a), 1};
}

Rgb Linear(Color c) {
    return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
}

double Luminance(Color c) {
    const Rgb l = Linear(c);
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

double Contrast(Color a, Color b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// Machado, Oliveira and Fernandes (2009), dichromacy at severity 1.0, applied to linear sRGB.
constexpr Matrix kNormal = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kDeuteranopia = {
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kProtanopia = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};

// CIE L*a*b* (D65 white) of a colour as a viewer with the given vision sees it.
Rgb Lab(Color c, const Matrix& vision) {
    const Rgb l = Linear(c);
    Rgb s{};
    for (int i = 0; i < 3; ++i) {
        const double v = vision[i][0] * l[0] + vision[i][1] * l[1] + vision[i][2] * l[2];
        s[i] = std::clamp(v, 0.0, 1.0);
    }
    const double x = (0.4124564 * s[0] + 0.3575761 * s[1] + 0.1804375 * s[2]) / 0.95047;
    const double y = 0.2126729 * s[0] + 0.7151522 * s[1] + 0.0721750 * s[2];
    const double z = (0.0193339 * s[0] + 0.1191920 * s[1] + 0.9503041 * s[2]) / 1.08883;
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE76(Color a, Color b, const Matrix& vision) {
    const Rgb p = Lab(a, vision), q = Lab(b, vision);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

Color Html(const char* text) {
    return TryParseHtmlColor(text).value();
}

struct Vision {
    const char* name;
    const Matrix* matrix;
};
const Vision kVisions[] = {
    {"normal", &kNormal}, {"deuteranopia", &kDeuteranopia}, {"protanopia", &kProtanopia}};

// The bars lie on the board's card: 90 % white over a light background, so white is the backdrop
// that makes white letters hardest to read; the slate's margin covers the card's slight tint.
constexpr Color kCard = Color::White();
constexpr double kMinContrast = 3.0;
constexpr double kMinDistance = 20.0;

// Pins the measures to known figures, so a slip in them cannot pass a poor palette.
TEST(PaletteContrast, MeasuresMatchKnownFigures) {
    EXPECT_NEAR(Contrast(Color::White(), Color::Black()), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(Html("#767676"), Color::White()), 4.54, 0.01);
    const Rgb white = Lab(Color::White(), kNormal);
    EXPECT_NEAR(white[0], 100.0, 0.01);
    EXPECT_NEAR(std::hypot(white[1], white[2]), 0.0, 0.01);
    // Two earlier bar colours, indigo and violet: far apart in normal vision, close without red-green.
    const Color indigo = Html("#5C6BC0"), violet = Html("#AB47BC");
    EXPECT_NEAR(DeltaE76(indigo, violet, kNormal), 38.9, 0.1);
    EXPECT_NEAR(DeltaE76(indigo, violet, kDeuteranopia), 9.2, 0.1);
    EXPECT_NEAR(DeltaE76(indigo, violet, kProtanopia), 6.8, 0.1);
}

TEST(PaletteContrast, PackagedLettersReadOnEveryBarAndPill) {
    const Resources packaged(test::SourceDir() / "assets");
    const auto config = ConfigurationData::Load(packaged);
    const auto& palette = config->highlight.colors;
    ASSERT_GE(palette.size(), 8u);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        SCOPED_TRACE("palette colour " + std::to_string(i));
        const Color bar = Over(palette[i], kCard);
        EXPECT_GE(Contrast(bar, Over(config->cell.selectedColor, bar)), kMinContrast) << "selected letter";
        EXPECT_GE(Contrast(bar, Over(config->cell.deselectedColor, bar)), kMinContrast)
            << "kept word's letter";
    }
    const auto levels = LevelList::Load(packaged);
    ASSERT_TRUE(levels);
    for (const auto& entry : *levels) {
        EXPECT_GE(Contrast(Over(entry.Color(), kCard), Color::White()), kMinContrast) << entry.Level();
    }
}

TEST(PaletteContrast, ConsecutivePackagedBarsStayApartInEveryVision) {
    const auto config = ConfigurationData::Load(Resources(test::SourceDir() / "assets"));
    const auto& palette = config->highlight.colors;
    ASSERT_GE(palette.size(), 2u);
    // The board takes the next colour for every found word, wrapping after the last.
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::size_t next = (i + 1) % palette.size();
        for (const Vision& vision : kVisions) {
            // As drawn over the card, and the record's own colour as the pill and the tutorial show it.
            for (const bool drawn : {true, false}) {
                const Color a = drawn ? Over(palette[i], kCard) : palette[i].WithAlpha(1);
                const Color b = drawn ? Over(palette[next], kCard) : palette[next].WithAlpha(1);
                EXPECT_GE(DeltaE76(a, b, *vision.matrix), kMinDistance)
                    << "colours " << i << " and " << next << ", " << vision.name
                    << (drawn ? ", drawn" : ", raw");
            }
        }
    }
}

}  // namespace
}  // namespace gf
