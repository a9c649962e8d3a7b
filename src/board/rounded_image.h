#pragma once

#include <string>

#include "engine/ui/image.h"

namespace gf {

class Material;

// The image a highlight bar draws with: it hands its rectangle's size to its own material so the
// corners stay round at any length. Drawn with the "UI/RoundedRect" shader.
class RoundedImage : public Image {
public:
    static constexpr const char* kShader = "UI/RoundedRect";
    static const std::string& WidthHeightRadiusId();

    RoundedImage();

    // Sets "_WidthHeightRadius" to (width, height, min(width, height), 0) of the rectangle now.
    void Refresh();

protected:
    void Start() override;
    void OnRectSizeChanged() override;

private:
    Material* _material = nullptr;
};

}  // namespace gf
