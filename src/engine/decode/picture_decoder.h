#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gf {

// Pixels of one picture: RGBA, 8 bits per channel, rows top first, no padding.
struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Turns a picture file into pixels. Called on the decode worker and, for a caller that cannot wait,
// on the main thread, possibly both at once: an implementation keeps no state between calls.
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    // A picture of width 0 when the file cannot be decoded, with `error` saying why.
    virtual DecodedPicture Decode(const std::filesystem::path& file, std::string& error) = 0;
};

// PNG files through libpng.
class PngDecoder final : public PictureDecoder {
public:
    DecodedPicture Decode(const std::filesystem::path& file, std::string& error) override;
};

}  // namespace gf
