#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/tree_revision.h"

namespace gf {

// How an image is drawn, with named vector parameters. The renderer knows the shader names:
// kDefaultShader draws the sprite or colour; kRoundedRectShader draws a rounded rectangle whose
// width, height and corner radius come from the kWidthHeightRadius vector (x = width, y = height,
// z = radius, clamped to half the shorter side when drawn).
class Material {
public:
    static constexpr const char* kDefaultShader = "UI/Default";
    static constexpr const char* kRoundedRectShader = "UI/RoundedRect";
    static constexpr const char* kWidthHeightRadius = "_WidthHeightRadius";

    explicit Material(std::string shader = kDefaultShader) : _shader(std::move(shader)) {}
    const std::string& Shader() const { return _shader; }
    void SetShader(std::string shader) {
        if (shader == _shader) return;
        _shader = std::move(shader);
        MarkAppearanceChanged();
    }

    void SetVector(std::string_view name, Vec4 value) {
        auto it = _vectors.find(name);
        if (it != _vectors.end() && it->second == value) return;
        if (it != _vectors.end())
            it->second = value;
        else
            _vectors.emplace(std::string(name), value);
        MarkAppearanceChanged();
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
