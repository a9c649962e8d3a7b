/*
 * Converts colour text to four floats from 0 to 1. Text beginning with # is read as hex digits,
 * other text is looked up in a fixed table of names, and what fits neither gives nothing. Nothing
 * is trimmed, so a space before or after the colour makes it fail.
 */
#include "content/html_color.h"

#include <array>
#include <cstdint>
#include <string>

namespace gf {

namespace {

// The channels are packed as 0xRRGGBB without alpha; FromRgb makes every named colour opaque.
struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x00008B},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
    {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Folds ASCII capitals in a alone, so b must already be lower case, as the table's names are.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}

Color FromRgb(std::uint32_t rgb) {
    // Orange, 0xFFA500, splits into 255, 165 and 0, giving about 1.0, 0.647 and 0.0.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

}  // namespace

std::optional<Color> TryParseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        for (const auto& named : kNamedColors)
            if (EqualsIgnoreCase(text, named.name)) return FromRgb(named.rgb);
        return std::nullopt;
    }
    std::string_view digits = text.substr(1);
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    // Three or four digits hold one per channel and six or eight hold two, so components is 3 or 4
    // either way. With 3, channel[3] keeps its opaque 1.
    const bool shortForm = n <= 4;
    const std::size_t components = shortForm ? n : n / 2;
    float channel[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < components; ++i) {
        int value;
        if (shortForm) {
            int d = HexDigit(digits[i]);
            if (d < 0) return std::nullopt;
            // F gives 15 * 17 = 255, so the short form also reaches full intensity.
            value = d * 17;  // one digit d stands for dd
        } else {
            int hi = HexDigit(digits[2 * i]);
            int lo = HexDigit(digits[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            value = hi * 16 + lo;
        }
        channel[i] = value / 255.0f;
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

}  // namespace gf
