#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gf {

// PNG files as 8-bit RGBA pixels (rows top first), through libpng: any PNG colour type and depth
// reads as RGBA; frames write as RGBA.
struct PngPixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, no padding
};

// Width 0 when the file cannot be read, with `error` saying why.
PngPixels ReadPng(const std::filesystem::path& file, std::string& error);

// `pixels` holds `height` rows of `width` pixels, `stride` bytes apart; `bgra` says the bytes of a
// pixel are B, G, R, A (an ARGB8888 surface on a little-endian machine) instead of R, G, B, A.
bool WritePng(const std::filesystem::path& file, int width, int height, const void* pixels, int stride,
              bool bgra, std::string& error);

}  // namespace gf
