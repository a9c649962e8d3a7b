#include "board/rounded_image.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/material.h"

namespace gf {

const std::string& RoundedImage::WidthHeightRadiusId() {
    static const std::string id = "_WidthHeightRadius";
    return id;
}

RoundedImage::RoundedImage() {
    GetMaterial().SetShader(kShader);
}

void RoundedImage::Refresh() {
    // Every bar keeps its own parameters: Image already owns a private material, so taking it on
    // first use is the copy.
    if (!_material) _material = &GetMaterial();
    Vec2 size = GetObject().Rect().Size();
    _material->SetVector(WidthHeightRadiusId(), {size.x, size.y, std::min(size.x, size.y), 0});
}

void RoundedImage::Start() {
    Refresh();
}

void RoundedImage::OnRectSizeChanged() {
    Refresh();
}

}  // namespace gf
