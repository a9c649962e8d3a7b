/*
 * Reads a PNG through ReadPng and passes on its size, pixels and error text, failures included.
 */
#include "engine/decode/picture_decoder.h"

#include "engine/decode/png_file.h"

namespace gf {

DecodedPicture PngDecoder::Decode(const std::filesystem::path& file, std::string& error) {
    PngPixels pixels = ReadPng(file, error);
    DecodedPicture out;
    out.width = pixels.width;
    out.height = pixels.height;
    out.rgba = std::move(pixels.rgba);
    return out;
}

}  // namespace gf
