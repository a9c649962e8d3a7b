/*
 * Reads and writes PNG files through libpng's simplified API, where one png_image carries the
 * size, the pixel format and the message of a failed call. Both functions set `error` on failure
 * only; a failed read returns the default PngPixels, because its size is filled in after the
 * pixels have decoded.
 */
#include "engine/decode/png_file.h"

#include <png.h>

namespace gf {

PngPixels ReadPng(const std::filesystem::path& file, std::string& error) {
    PngPixels out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        error = image.message;
        png_image_free(&image);
        return out;
    }
    // This replaces the file's own format found by the begin call, so it must come after it and
    // before PNG_IMAGE_SIZE, which counts 4 bytes per pixel: 10 x 4 pixels need 160.
    image.format = PNG_FORMAT_RGBA;
    if (image.width == 0 || image.height == 0) {
        error = "empty picture";
        png_image_free(&image);
        return out;
    }
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return out;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(rgba);
    png_image_free(&image);
    return out;
}

bool WritePng(const std::filesystem::path& file, int width, int height, const void* pixels, int stride,
              bool bgra, std::string& error) {
    if (width <= 0 || height <= 0 || !pixels) {
        error = "empty frame";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = bgra ? PNG_FORMAT_BGRA : PNG_FORMAT_RGBA;
    // libpng counts the stride in components, which equals bytes for 8-bit channels.
    if (!png_image_write_to_file(&image, file.c_str(), 0, pixels, stride, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace gf
