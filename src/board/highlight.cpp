/*
 * Places, sizes, turns, colours, copies and animates one coloured bar, handing nearly all of it to
 * the object's rectangle and its image. The bar is set up with place, size and colour, then moved,
 * stretched and turned as often as needed. The one value kept here is the angle asked for on
 * screen, while the rectangle holds the local rotation worked out from it.
 */
#include "board/highlight.h"

#include "engine/core/object.h"
#include "engine/tween/tweens.h"
#include "ui/rounded_image.h"

namespace gf {

RectTransform& Highlight::GetRectTransform() const {
    return GetObject().Rect();
}

void Highlight::SetLocalPosition(Vec3 localPosition) {
    GetRectTransform().SetLocalPosition(localPosition);
}

void Highlight::SetAnchoredPosition(Vec2 anchoredPosition) {
    GetRectTransform().SetAnchoredPosition(anchoredPosition);
}

void Highlight::SetAngle(float degrees) {
    _angle = degrees;
    // Absolute on screen: take away what the parents turn.
    float parentAngle = 0;
    // Sums the z turn of every ancestor. With parents at 30 and 15 degrees, a request for 90 gives
    // a local angle of 45. The sum is taken at this moment, so a parent that turns later needs
    // another call.
    for (RectTransform* p = GetRectTransform().Parent(); p; p = p->Parent())
        parentAngle += p->LocalEulerAngles().z;
    Vec3 euler = GetRectTransform().LocalEulerAngles();
    GetRectTransform().SetLocalEulerAngles({euler.x, euler.y, degrees - parentAngle});
}

void Highlight::SetWidth(float width) {
    GetRectTransform().SetSizeWithCurrentAnchors(Axis::Horizontal, width);
}

void Highlight::SetHeight(float height) {
    GetRectTransform().SetSizeWithCurrentAnchors(Axis::Vertical, height);
}

Color Highlight::GetColor() const {
    return _refs.image->GetColor();
}

// Leaves the rotation as it was; a reused bar needs SetAngle as well.
void Highlight::Initialize(Vec3 localPosition, float width, float height, Color color) {
    SetLocalPosition(localPosition);
    SetWidth(width);
    SetHeight(height);
    _refs.image->SetColor(color);
}

void Highlight::InitializeAnchored(Vec2 anchoredPosition, float width, float height, Color color) {
    SetAnchoredPosition(anchoredPosition);
    SetWidth(width);
    SetHeight(height);
    _refs.image->SetColor(color);
}

// Height and colour stay as the initialisation left them.
void Highlight::UpdateHighlight(Vec3 localPosition, float width, float angle) {
    SetLocalPosition(localPosition);
    SetWidth(width);
    SetAngle(angle);
}

Highlight* Highlight::Clone(Object& parent) const {
    Highlight* copy = _refs.factory(parent);
    RectTransform& from = GetRectTransform();
    RectTransform& to = copy->GetRectTransform();
    // Anchors and pivot go first, because the size delta and the position are measured against
    // them.
    to.SetAnchors(from.AnchorMin(), from.AnchorMax());
    to.SetPivot(from.Pivot());
    to.SetSizeDelta(from.SizeDelta());
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalEulerAngles(from.LocalEulerAngles());
    to.SetLocalScale(from.LocalScale());
    // Copied as a plain number: the local rotation is already in place, so SetAngle is not needed.
    copy->_angle = _angle;
    copy->_refs.image->SetColor(_refs.image->GetColor());
    return copy;
}

// The enlarged, transparent state is set during this call, before the sequence runs. Both tweens
// run together and end at scale 1 and alpha 1, whatever the bar had before.
Handle<Sequence> Highlight::GetPuffAnimation(float scale) {
    RectTransform& rect = GetRectTransform();
    rect.SetLocalScale(scale);
    _refs.image->SetAlpha(0);
    auto sequence = Tweens::NewSequence(GetEngine());
    sequence->SetTarget(GetObject());
    sequence->Join(Tweens::Scale(rect, 1.0f, 1.0f));
    sequence->Join(Tweens::Fade(*_refs.image, 1.0f, 1.0f));
    return sequence;
}

void Highlight::Destroy() {
    GetObject().Destroy();
}

}  // namespace gf
