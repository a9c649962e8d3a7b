#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gf {

class Resources;

// Pictures decoded from PNG files found through the resources, kept by name. A picture that cannot
// be found or decoded is logged once, naming it, and stays absent.
class PictureCache {
public:
    struct Picture {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };

    explicit PictureCache(const Resources& resources) : _resources(resources) {}

    // Null when the picture is missing.
    const Picture* Get(const std::string& name);

private:
    const Resources& _resources;
    std::map<std::string, Picture> _pictures;  // width 0: missing
};

}  // namespace gf
