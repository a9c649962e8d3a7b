#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace gf {

// Pictures decoded from PNG files found through the engine's resources, kept by name for as long as
// the engine runs. A picture that cannot be found or decoded is logged once, naming it, and stays
// absent.
class PictureCache final : public EngineSystem {
public:
    struct Picture {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };

    static PictureCache& Of(Engine& engine);

    // Null when the picture is missing.
    const Picture* Get(const std::string& name);

private:
    const Resources* _resources = nullptr;
    std::map<std::string, Picture> _pictures;  // width 0: missing
};

}  // namespace gf
