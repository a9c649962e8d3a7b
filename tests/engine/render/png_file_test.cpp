/*
 * Checks PNG writing and reading through real files in a temporary folder. The first test sends
 * the same pixels through WritePng in both byte orders and expects ReadPng to return identical
 * RGBA; the second gives PngDecoder files it cannot decode and expects an empty picture with a
 * reason.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/decode/picture_decoder.h"
#include "engine/decode/png_file.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

// Saved frames come in both byte orders and with padded rows; the game reads them back as RGBA.
TEST(PngFileTest, FramesWrittenInEitherByteOrderReadBackAsTheSameRgba) {
    test::TempDir dir;
    constexpr int kWidth = 3, kHeight = 2, kStride = kWidth * 4 + 4;  // four bytes of padding a row
    // Alpha values of 0, 40 and 128 beside nonzero colours would reveal any multiplying of colour
    // by alpha on the way.
    const std::uint8_t rgba[kHeight][kWidth][4] = {
        {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}},
        {{10, 20, 30, 40}, {200, 100, 50, 255}, {1, 2, 3, 4}},
    };
    for (bool bgra : {false, true}) {
        // The padding keeps this 0xEE filler, so a writer that ignored the 16-byte stride would
        // put it into the second row's pixels.
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(kStride) * kHeight, 0xEE);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t* p = rgba[y][x];
                std::uint8_t* out = &rows[static_cast<std::size_t>(y) * kStride + x * 4];
                // Red and blue trade places for BGRA: {10, 20, 30, 40} is stored as 30, 20, 10,
                // 40.
                out[0] = bgra ? p[2] : p[0];
                out[1] = p[1];
                out[2] = bgra ? p[0] : p[2];
                out[3] = p[3];
            }
        const auto file = dir.Path() / (bgra ? "bgra.png" : "rgba.png");
        std::string error;
        ASSERT_TRUE(WritePng(file, kWidth, kHeight, rows.data(), kStride, bgra, error)) << error;

        PngPixels back = ReadPng(file, error);
        ASSERT_EQ(back.width, kWidth) << error;
        ASSERT_EQ(back.height, kHeight);
        const std::vector<std::uint8_t> expected(&rgba[0][0][0], &rgba[0][0][0] + sizeof rgba);
        EXPECT_EQ(back.rgba, expected) << (bgra ? "BGRA" : "RGBA");
    }
}

TEST(PngFileTest, WhatIsNoPictureDecodesToNothingWithAReason) {
    test::TempDir dir;
    // A real picture, then the same cut short, and files that are no picture at all.
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    std::string error;
    ASSERT_TRUE(WritePng(dir.Path() / "whole.png", 1, 1, pixel, 4, false, error)) << error;
    std::ifstream whole(dir.Path() / "whole.png", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::string contents;  // empty: the file is not there
    } cases[] = {
        {"missing.png", ""},
        {"text.png", "not a picture"},
        {"cut.png", bytes.substr(0, bytes.size() / 2)},
    };
    PngDecoder decoder;
    for (const Case& c : cases) {
        const auto file = dir.Path() / c.name;
        // The temporary stream closes at the end of the statement, so the contents are written out
        // before Decode opens the file.
        if (!c.contents.empty()) std::ofstream(file, std::ios::binary) << c.contents;
        std::string reason;
        DecodedPicture picture = decoder.Decode(file, reason);
        EXPECT_EQ(picture.width, 0) << c.name;
        EXPECT_TRUE(picture.rgba.empty()) << c.name;
        EXPECT_FALSE(reason.empty()) << c.name;
    }
    // The folder and the pixel data are usable here, so it is the zero size that gets refused.
    EXPECT_FALSE(WritePng(dir.Path() / "empty.png", 0, 0, pixel, 4, false, error));
}

}  // namespace
}  // namespace gf
