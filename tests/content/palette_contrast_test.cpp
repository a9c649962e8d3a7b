// The colours players read letters on: the highlight bars (white letters on the deep ones, the slate
// on the pastel ones, while dragging and once a word is kept), the selected-letters pill and the
// title pill and buttons (white on the collection colour). Letters on the bars must read at 4.5:1 or
// better; every two bar colours must stay apart, and two bars found one after the other further,
// also to colour-blind players; and no level draws a bar in its collection's own hue.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "content/bar_palette.h"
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

// An sRGB colour of the given L*a*b*, clamped into the gamut.
Color FromLab(double l, double a, double b) {
    const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    const auto inverse = [](double t) {
        constexpr double d = 6.0 / 29.0;
        return t > d ? t * t * t : 3 * d * d * (t - 4.0 / 29.0);
    };
    const double x = 0.95047 * inverse(fx), y = inverse(fy), z = 1.08883 * inverse(fz);
    const double rgb[3] = {3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
                           -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                           0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
    float out[3];
    for (int i = 0; i < 3; ++i) {
        const double v = std::clamp(rgb[i], 0.0, 1.0);
        out[i] = static_cast<float>(v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
    }
    return {out[0], out[1], out[2], 1};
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

// The bars are opaque and lie on the board's white card.
constexpr Color kCard = Color::White();
constexpr double kMinLetterContrast = 4.5;
constexpr double kMinTitleContrast = 3.0;  // the collection's title pill: large bold white text
constexpr double kMinDistance = 20.0;      // every two bar colours, normal vision
constexpr double kMinNextDistance = 30.0;  // two consecutive bars, normal vision
constexpr double kMinNextDistanceCvd = 20.0;

// Pins the measures to known figures, so a slip in them cannot pass a poor palette.
TEST(PaletteContrast, MeasuresMatchKnownFigures) {
    EXPECT_NEAR(Contrast(Color::White(), Color::Black()), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(Html("#767676"), Color::White()), 4.54, 0.01);
    EXPECT_NEAR(bar_palette::ContrastRatio(Html("#767676"), Color::White()), 4.54, 0.01);
    const Rgb white = Lab(Color::White(), kNormal);
    EXPECT_NEAR(white[0], 100.0, 0.01);
    EXPECT_NEAR(std::hypot(white[1], white[2]), 0.0, 0.01);
    // Two earlier bar colours, indigo and violet: far apart in normal vision, close without red-green.
    const Color indigo = Html("#5C6BC0"), violet = Html("#AB47BC");
    EXPECT_NEAR(DeltaE76(indigo, violet, kNormal), 38.9, 0.1);
    EXPECT_NEAR(DeltaE76(indigo, violet, kDeuteranopia), 9.2, 0.1);
    EXPECT_NEAR(DeltaE76(indigo, violet, kProtanopia), 6.8, 0.1);
    // The game's own L*a*b* agrees with this file's.
    for (const char* text : {"#5C6BC0", "#AB47BC", "#4E9F4A", "#DF6C13"}) {
        const Rgb expected = Lab(Html(text), kNormal);
        const bar_palette::Lab lab = bar_palette::ToLab(Html(text));
        EXPECT_NEAR(lab.l, expected[0], 0.05) << text;
        EXPECT_NEAR(bar_palette::Chroma(Html(text)), std::hypot(expected[1], expected[2]), 0.05) << text;
    }
    EXPECT_NEAR(bar_palette::HueDegrees(Html("#FF0000")), 40.0, 0.5);
    EXPECT_NEAR(bar_palette::HueDegrees(Html("#0000FF")), 306.3, 0.5);
}

TEST(PaletteContrast, HueRuleKeepsGreysAndFarHues) {
    const Color garden = Html("#4E9F4A");
    struct Case {
        const char* bar;
        bool shares;
    } cases[] = {
        {"#3A8F3A", true},   // a deeper green
        {"#B4E292", true},   // a pastel green: lightness does not make it another hue
        {"#1C7FC0", false},  // blue
        {"#D8553F", false},  // coral
        {"#808080", false},  // grey has no hue
    };
    for (const Case& c : cases) EXPECT_EQ(bar_palette::SharesHue(Html(c.bar), garden), c.shares) << c.bar;
    EXPECT_FALSE(bar_palette::SharesHue(Html("#3A8F3A"), Html("#8A8A8A"))) << "a grey collection";
    // Hue angles wrap at 360: a red of 355 degrees and one of 10 are one hue.
    EXPECT_TRUE(bar_palette::SharesHue(Html("#D6336C"), Html("#E0503F")));

    const std::vector<Color> palette = {Html("#3A8F3A"), Html("#1C7FC0"), Html("#B4E292"), Html("#D8553F")};
    const std::vector<Color> kept = bar_palette::ColorsFor(palette, garden);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], palette[1]);
    EXPECT_EQ(kept[1], palette[3]);
    // A palette that would be left with one colour stays whole.
    EXPECT_EQ(bar_palette::ColorsFor({palette[0], palette[1]}, garden).size(), 2u);
}

TEST(PaletteContrast, PackagedLettersReadOnEveryBarAndPill) {
    const Resources packaged(test::SourceDir() / "assets");
    const auto config = ConfigurationData::Load(packaged);
    const auto& palette = config->highlight.colors;
    ASSERT_GE(palette.size(), 8u);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        SCOPED_TRACE("palette colour " + std::to_string(i));
        EXPECT_EQ(palette[i].a, 1.0f) << "bars are opaque, so what lies under them cannot spoil the letters";
        const Color bar = Over(palette[i], kCard);
        const Color letters =
            bar_palette::LetterColorOn(palette[i], config->cell.selectedColor, config->cell.deselectedColor);
        EXPECT_GE(Contrast(bar, Over(letters, bar)), kMinLetterContrast);
        for (std::size_t j = i + 1; j < palette.size(); ++j)
            EXPECT_GE(DeltaE76(bar, Over(palette[j], kCard), kNormal), kMinDistance) << "and colour " << j;
    }
    const auto levels = LevelList::Load(packaged);
    ASSERT_TRUE(levels);
    for (const auto& entry : *levels) {
        EXPECT_GE(Contrast(Over(entry.Color(), kCard), Color::White()), kMinTitleContrast) << entry.Level();
    }
}

// The bars one level draws, in the order it draws them (wrapping after the last), stay apart in
// every vision: for every collection of the catalogue, and for a collection of any hue, so that a
// new collection's colour cannot break the rule.
void ExpectConsecutiveApart(const std::vector<Color>& palette, Color collection, const std::string& where) {
    const std::vector<Color> bars = bar_palette::ColorsFor(palette, collection);
    EXPECT_GE(bars.size(), 6u) << where;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_FALSE(bar_palette::SharesHue(bars[i], collection)) << where << ", colour " << i;
        const Color a = Over(bars[i], kCard), b = Over(bars[(i + 1) % bars.size()], kCard);
        for (const Vision& vision : kVisions) {
            const double least = vision.matrix == &kNormal ? kMinNextDistance : kMinNextDistanceCvd;
            EXPECT_GE(DeltaE76(a, b, *vision.matrix), least)
                << where << ", colours " << i << " and next, " << vision.name;
        }
    }
}

TEST(PaletteContrast, ConsecutiveBarsStayApartOnEveryCollection) {
    const Resources packaged(test::SourceDir() / "assets");
    const auto config = ConfigurationData::Load(packaged);
    const auto& palette = config->highlight.colors;
    const auto levels = LevelList::Load(packaged);
    ASSERT_TRUE(levels);
    ExpectConsecutiveApart(palette, Color::White(), "a collection of no hue");
    std::string seen;
    for (const auto& entry : *levels) {
        if (seen == entry.Background()) continue;
        seen = entry.Background();
        ExpectConsecutiveApart(palette, entry.Color(), entry.Background());
    }
    // Collection colours of every hue, at a typical lightness and colourfulness.
    for (int degrees = 0; degrees < 360; degrees += 5) {
        const double h = degrees * std::numbers::pi / 180;
        const Color collection = FromLab(55, 45 * std::cos(h), 45 * std::sin(h));
        ExpectConsecutiveApart(palette, collection, "hue " + std::to_string(degrees));
    }
}

}  // namespace
}  // namespace gf
