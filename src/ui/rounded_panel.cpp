/*
 * Hands the shader the rectangle's size and a radius cut to fit: 40 on a 200 x 60 rectangle
 * becomes 30.
 */
#include "ui/rounded_panel.h"

#include <algorithm>

#include "engine/core/object.h"

namespace gf {

void RoundedPanel::Refresh() {
    Material& material = GetMaterial();
    material.SetShader("UI/RoundedRect");
    Vec2 size = Rect().Size();
    float radius = std::min({_radius, size.x / 2, size.y / 2});
    material.SetVector("_WidthHeightRadius", {size.x, size.y, std::max(radius, 0.0f), 0});
}

}  // namespace gf
