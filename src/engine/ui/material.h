#pragma once

#include <map>
#include <optional>
#include <string>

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

    void SetVector(const std::string& name, Vec4 value) { _vectors[name] = value; }
    Vec4 GetVector(const std::string& name) const {
        auto it = _vectors.find(name);
        return it == _vectors.end() ? Vec4{} : it->second;
    }
    bool HasVector(const std::string& name) const { return _vectors.count(name) != 0; }

private:
    std::string _shader;
    std::map<std::string, Vec4> _vectors;
};

}  // namespace gf
