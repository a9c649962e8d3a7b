#pragma once

#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/material.h"

namespace gf {

// A picture (a sprite found through the resources lookup by its path without extension, e.g.
// "Sprites/coin") or, without a sprite, a solid rectangle of its colour.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };

    const std::string& Sprite() const { return _sprite; }
    // Asks for the picture at once, so that it is decoded by the time it is first drawn.
    void SetSprite(std::string sprite);

    Type GetType() const { return _type; }
    void SetType(Type t) { Set(_type, t); }
    // Nine-slice borders in sprite pixels: x = left, y = bottom, z = right, w = top.
    Vec4 SliceBorder() const { return _border; }
    void SetSliceBorder(Vec4 border) { Set(_border, border); }
    // For sliced images: how many sprite pixels one rectangle unit shows (2 halves the corners).
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    void SetPixelsPerUnit(float ppu) { Set(_pixelsPerUnit, ppu); }

    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool v) { Set(_preserveAspect, v); }
    // Fills the whole rectangle keeping the picture's aspect, cropping what falls outside
    // (centred), so a background never stretches whatever the window's shape.
    bool CoverAspect() const { return _coverAspect; }
    void SetCoverAspect(bool v) { Set(_coverAspect, v); }

    // This image's own material, created on first use.
    Material& GetMaterial() {
        if (!_material) _material = std::make_shared<Material>();
        return *_material;
    }
    bool HasMaterial() const { return _material != nullptr; }
    const Material* MaterialOrNull() const { return _material.get(); }

    void Draw(DrawContext& context) override;

protected:
    void OnDestroy() override;

private:
    template <class T>
    static void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        MarkAppearanceChanged();
    }
    // `blur` softens a rounded rectangle's pass (a shadow); other pictures ignore it.
    void DrawPass(DrawContext& context, Vec2 offset, Color32 color, float blur = 0);

    std::string _sprite;
    Type _type = Type::Simple;
    Vec4 _border{};
    float _pixelsPerUnit = 1;
    bool _preserveAspect = false;
    bool _coverAspect = false;
    std::shared_ptr<Material> _material;
};

}  // namespace gf
