#include "ui/rounded_image.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/material.h"

namespace gf {

const std::string& RoundedImage::WidthHeightRadiusId() {
    static const std::string id = Material::kWidthHeightRadius;
    return id;
}

RoundedImage::RoundedImage() {
    GetMaterial().SetShader(kShader);
}

RoundedImage::RoundedImage(float cornerRadius) : RoundedImage() {
    _cornerRadius = std::max(cornerRadius, 0.0f);
}

void RoundedImage::SetCornerRadius(float cornerRadius) {
    _cornerRadius = std::max(cornerRadius, 0.0f);
    Refresh();
}

void RoundedImage::Refresh() {
    // Every image keeps its own parameters: Image already owns a private material, so taking it on
    // first use is the copy.
    if (!_material) _material = &GetMaterial();
    Vec2 size = GetObject().Rect().Size();
    float radius = _cornerRadius >= 0 ? _cornerRadius : std::min(size.x, size.y);
    _material->SetVector(WidthHeightRadiusId(), {size.x, size.y, radius, 0});
}

void RoundedImage::Awake() {
    // A card is drawn right from its first frame, even before it starts.
    if (_cornerRadius >= 0) Refresh();
}

void RoundedImage::Start() {
    Refresh();
}

void RoundedImage::OnRectSizeChanged() {
    Refresh();
}

}  // namespace gf
