#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace gf {

// Pictures decoded from PNG files found through the engine's resources, kept by name until the
// renderer has them in a texture. A picture that cannot be found or decoded is logged once, naming it, and
// stays absent.
class PictureCache final : public EngineSystem {
public:
    struct Picture {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };

    static PictureCache& Of(Engine& engine);

    // Null when the picture is missing.
    const Picture* Get(const std::string& name);
    // Frees the decoded pixels of a picture that now lives in a texture; a later Get decodes it
    // again. A missing picture stays known as missing.
    void Release(const std::string& name);
    // Whether the decoded pixels of `name` are held.
    bool Holds(const std::string& name) const {
        auto it = _pictures.find(name);
        return it != _pictures.end() && it->second.width > 0;
    }

private:
    const Resources* _resources = nullptr;
    std::map<std::string, Picture> _pictures;  // width 0: missing
};

}  // namespace gf
