#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace gf {

// How an image is drawn, with named vector parameters. The renderer knows the shader names:
// "UI/Default" draws the sprite or colour; "UI/RoundedRect" draws a bar whose width, height and
// corner radius come from the "_WidthHeightRadius" vector (x = width, y = height, z = radius).
class Material {
public:
    explicit Material(std::string shader = "UI/Default") : _shader(std::move(shader)) {}
    const std::string& Shader() const { return _shader; }
    void SetShader(std::string shader) { _shader = std::move(shader); }

    void SetVector(std::string_view name, Vec4 value) {
        auto it = _vectors.find(name);
        if (it != _vectors.end())
            it->second = value;
        else
            _vectors.emplace(std::string(name), value);
    }
    // Looked up without building a string: the renderer asks every frame.
    Vec4 GetVector(std::string_view name) const {
        auto it = _vectors.find(name);
        return it == _vectors.end() ? Vec4{} : it->second;
    }
    bool HasVector(std::string_view name) const { return _vectors.find(name) != _vectors.end(); }

private:
    std::string _shader;
    std::map<std::string, Vec4, std::less<>> _vectors;
};

}  // namespace gf
