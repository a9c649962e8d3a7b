/*
 * Turns tagged UTF-8 text into a run of styled characters. The main loop tries each '<' as the
 * start of a tag, which changes the current style, and decodes whatever is left as a visible
 * character stamped with that style. Bad input does not stop it: an unknown tag comes out as text
 * and a malformed sequence as a replacement character.
 */
#include "engine/text/rich_text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace gf {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Moves i on by at least one byte, which is what guarantees that the parse loop ends.
char32_t DecodeOne(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    // The high bits of the lead byte give the number of bytes that follow; a stray continuation
    // byte gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra == 0) {
        ++i;
        return b;
    }
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Drops the length bits of the lead byte. For the bytes C3 A9, C3 leaves 3, and 3 << 6 | 0x29
    // is E9.
    char32_t c = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char n = byte(i + k);
        if ((n & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded on its
            // own next.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (n & 0x3F);
    }
    i += extra + 1;
    return c;
}

// Styles open at the current position. Sizes and colours are stacks, so that a closing tag
// restores the outer value; bold needs only its depth.
struct TagState {
    std::vector<float> sizes;
    int bold = 0;
    std::vector<Color> colors;
};

// Applies the tag `body` (text between < and >); false when it is not a tag we know.
bool ApplyTag(std::string_view body, float baseSize, TagState& st) {
    std::string tag = Lower(body);
    if (tag == "b") return ++st.bold, true;
    if (tag == "/b") {
        // A closing tag with nothing open is still taken as a tag and leaves no text.
        if (st.bold > 0) --st.bold;
        return true;
    }
    if (tag == "/size") {
        if (!st.sizes.empty()) st.sizes.pop_back();
        return true;
    }
    if (tag == "/color") {
        if (!st.colors.empty()) st.colors.pop_back();
        return true;
    }
    auto value = [&](std::string_view name) -> std::optional<std::string_view> {
        // At least one character must follow the '=', so "size=" is not a tag.
        if (body.size() > name.size() + 1 && Lower(body.substr(0, name.size())) == name &&
            body[name.size()] == '=') {
            std::string_view v = body.substr(name.size() + 1);
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            return v;
        }
        return std::nullopt;
    };
    if (auto v = value("size")) {
        std::string s = Lower(*v);
        bool percent = false;
        if (s.size() > 2 && s.ends_with("px"))
            s.resize(s.size() - 2);
        else if (!s.empty() && s.back() == '%')
            percent = true, s.pop_back();
        float n = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // The whole value must be a number: "12abc" is refused, and the tag is then shown as text.
        if (ec != std::errc() || p != s.data() + s.size() || n < 0) return false;
        // A percentage is taken of the text's base size, not of an enclosing tag: 50% at base 40
        // is 20, even inside a tag that sets 80.
        st.sizes.push_back(percent ? baseSize * n / 100.0f : n);
        return true;
    }
    if (auto v = value("color")) {
        auto c = ParseRichTextColor(*v);
        if (!c) return false;
        st.colors.push_back(*c);
        return true;
    }
    return false;
}

}  // namespace

std::optional<Color> ParseRichTextColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] == '#') {
        std::string_view hex = text.substr(1);
        std::array<int, 8> d{};
        for (std::size_t i = 0; i < hex.size() && i < 8; ++i)
            if ((d[i] = HexDigit(hex[i])) < 0) return std::nullopt;
        auto ch = [&](int v) { return v / 255.0f; };
        switch (hex.size()) {
            case 3:
                // Multiplying by 17 repeats the digit: 8 * 17 is 136, or 0x88.
                return Color{ch(d[0] * 17), ch(d[1] * 17), ch(d[2] * 17), 1};
            case 4:
                return Color{ch(d[0] * 17), ch(d[1] * 17), ch(d[2] * 17), ch(d[3] * 17)};
            case 6:
                return Color{ch(d[0] * 16 + d[1]), ch(d[2] * 16 + d[3]), ch(d[4] * 16 + d[5]), 1};
            case 8:
                return Color{ch(d[0] * 16 + d[1]), ch(d[2] * 16 + d[3]), ch(d[4] * 16 + d[5]),
                             ch(d[6] * 16 + d[7])};
            default:
                return std::nullopt;
        }
    }
    static const std::pair<const char*, const char*> kNames[] = {
        {"red", "#FF0000"},       {"cyan", "#00FFFF"},   {"blue", "#0000FF"},   {"darkblue", "#0000A0"},
        {"lightblue", "#ADD8E6"}, {"purple", "#800080"}, {"yellow", "#FFFF00"}, {"lime", "#00FF00"},
        {"fuchsia", "#FF00FF"},   {"white", "#FFFFFF"},  {"silver", "#C0C0C0"}, {"grey", "#808080"},
        {"gray", "#808080"},      {"black", "#000000"},  {"orange", "#FFA500"}, {"brown", "#A52A2A"},
        {"maroon", "#800000"},    {"green", "#008000"},  {"olive", "#808000"},  {"navy", "#000080"},
        {"teal", "#008080"},      {"aqua", "#00FFFF"},   {"magenta", "#FF00FF"}};
    std::string name = Lower(text);
    for (auto& [n, hex] : kNames)
        if (name == n) return ParseRichTextColor(hex);
    return std::nullopt;
}

std::vector<StyledCharacter> ParseRichText(std::string_view s, bool rich, float baseSize) {
    std::vector<StyledCharacter> out;
    ParseRichText(s, rich, baseSize, out);
    return out;
}

void ParseRichText(std::string_view s, bool rich, float baseSize, std::vector<StyledCharacter>& out) {
    out.clear();
    // The byte count is an upper bound, since every character takes at least one byte.
    out.reserve(s.size());
    TagState st;
    std::size_t i = 0;
    while (i < s.size()) {
        if (rich && s[i] == '<') {
            std::size_t close = s.find('>', i + 1);
            // When this fails, only the '<' itself is emitted and scanning resumes right after it,
            // so a known tag inside the unknown one still applies.
            if (close != std::string_view::npos && ApplyTag(s.substr(i + 1, close - i - 1), baseSize, st)) {
                i = close + 1;
                continue;
            }
        }
        StyledCharacter c;
        c.character = DecodeOne(s, i);
        if (!st.sizes.empty()) c.size = st.sizes.back();
        c.bold = st.bold > 0;
        if (!st.colors.empty()) c.color = st.colors.back();
        out.push_back(c);
    }
}

}  // namespace gf
