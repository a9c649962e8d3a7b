#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_handle.h"

namespace gf {

class Object;
class RectTransform;
class RoundedImage;
class Highlight;

// Builds a fresh bar under `parent` (the bar template of the scene).
using HighlightTemplate = std::function<Highlight*(Object& parent)>;

// A rounded coloured bar laid over cells: the drag bar, a found word's bar, the reveal marker, the
// word-list marker and the tutorial's mask. Its pivot is its centre, so it turns about its centre.
class Highlight : public Component {
public:
    struct Refs {
        RoundedImage* image = nullptr;
        // Builds a bar like this one; Clone uses it.
        HighlightTemplate factory;
    };

    explicit Highlight(Refs refs) : _refs(std::move(refs)) {}

    RectTransform& GetRectTransform() const;
    RoundedImage& GetImage() const { return *_refs.image; }

    void SetLocalPosition(Vec3 localPosition);
    void SetAnchoredPosition(Vec2 anchoredPosition);
    float Angle() const { return _angle; }
    // Absolute rotation about the screen's z axis, whatever the parent's rotation.
    void SetAngle(float degrees);
    void SetWidth(float width);
    void SetHeight(float height);
    Color GetColor() const;

    void Initialize(Vec3 localPosition, float width, float height, Color color);
    void InitializeAnchored(Vec2 anchoredPosition, float width, float height, Color color);
    void UpdateHighlight(Vec3 localPosition, float width, float angle);

    // A copy under `parent` with the same local position, rotation, scale, size and colour.
    Highlight* Clone(Object& parent) const;

    // Sets the bar to `scale` times its size (double by default) and transparent; the unit-length
    // sequence brings it back.
    Handle<Sequence> GetPuffAnimation(float scale = 2.0f);

    void Destroy();

private:
    Refs _refs;
    float _angle = 0;
};

}  // namespace gf
