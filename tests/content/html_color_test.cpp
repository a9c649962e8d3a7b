/*
 * Checks which texts are read as a colour: # followed by 3, 4, 6 or 8 hex digits, or a known
 * colour name, both in either letter case.
 */
#include <gtest/gtest.h>

#include "content/html_color.h"

namespace gf {
namespace {

TEST(HtmlColorTest, HexFormsAndNames) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    // Short forms double each digit, so #f80a is ff 88 00 aa, or 255, 136, 0, 170. Alpha comes
    // last and is 255 when left out.
    const Case cases[] = {
        {"#FF8800", {255, 136, 0, 255}},     {"#ff8800", {255, 136, 0, 255}},
        {"#F80", {255, 136, 0, 255}},        {"#f80a", {255, 136, 0, 170}},
        {"#FF880080", {255, 136, 0, 128}},   {"#00000000", {0, 0, 0, 0}},
        {"#AbCdEf", {171, 205, 239, 255}},   {"red", {255, 0, 0, 255}},
        {"Cyan", {0, 255, 255, 255}},        {"darkblue", {0, 0, 139, 255}},
        {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
        {"yellow", {255, 255, 0, 255}},      {"lime", {0, 255, 0, 255}},
        {"fuchsia", {255, 0, 255, 255}},     {"WHITE", {255, 255, 255, 255}},
        {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
        {"black", {0, 0, 0, 255}},           {"orange", {255, 165, 0, 255}},
        {"brown", {165, 42, 42, 255}},       {"maroon", {128, 0, 0, 255}},
        {"green", {0, 128, 0, 255}},         {"olive", {128, 128, 0, 255}},
        {"navy", {0, 0, 128, 255}},          {"teal", {0, 128, 128, 255}},
        {"aqua", {0, 255, 255, 255}},        {"magenta", {255, 0, 255, 255}},
        {"blue", {0, 0, 255, 255}},
    };
    for (const auto& c : cases) {
        auto color = TryParseHtmlColor(c.text);
        ASSERT_TRUE(color) << c.text;
        EXPECT_EQ(ToColor32(*color), c.expected) << c.text;
    }
    EXPECT_FLOAT_EQ(TryParseHtmlColor("#FF8800")->g, 136.0f / 255.0f);
}

TEST(HtmlColorTest, OtherTextIsNoColour) {
    // The whole text must match, so spaces around it or letters after a name are refused. "#-12"
    // has a valid length, which means the sign must be caught as a non-digit.
    for (const char* text : {"", "#", "#12", "#12345", "#1234567", "#123456789", "#GG0000", "FF8800",
                             " #FF8800", "#FF8800 ", "reddish", "garbage", "#-12", "rgb(1,2,3)"})
        EXPECT_FALSE(TryParseHtmlColor(text)) << '"' << text << '"';
}

}  // namespace
}  // namespace gf
