#pragma once

#include <string>

#include "engine/ui/image.h"

namespace gf {

class Material;

// The one way a rounded rectangle is made: an image that hands its rectangle's size and a corner
// radius to its own rounded-rectangle material, again whenever the rectangle changes size.
//
// By default the radius is the smaller side, so a bar or a pill stays round at any length (a
// highlight bar, a button). With a corner radius it keeps that radius at any size (a card).
class RoundedImage : public Image {
public:
    static constexpr const char* kShader = Material::kRoundedRectShader;
    static const std::string& WidthHeightRadiusId();

    RoundedImage();
    explicit RoundedImage(float cornerRadius);

    // A fixed radius from now on (on an image already added to its object); the drawing clamps it
    // to half the shorter side.
    void SetCornerRadius(float cornerRadius);

    // Sets "_WidthHeightRadius" to (width, height, radius, 0) of the rectangle now, the radius
    // being the fixed one or else min(width, height).
    void Refresh();

protected:
    void Awake() override;
    void Start() override;
    void OnRectSizeChanged() override;

private:
    Material* _material = nullptr;
    float _cornerRadius = -1;  // negative: the smaller side
};

}  // namespace gf
