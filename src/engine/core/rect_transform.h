#pragma once

#include <array>
#include <cstdint>

#include "engine/core/math.h"

namespace gf {

class Object;

// A rectangle in local space: x, y is the lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    Vec2 Size() const { return {width, height}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

enum class Axis { Horizontal = 0, Vertical = 1 };

// A count that goes up whenever any rectangle's place, size, turn or scale changes, or a rectangle
// moves to another parent.
std::uint64_t TransformRevision();
enum class Edge { Left, Right, Top, Bottom };

// The placement of an interface element in its parent's rectangle: anchors, pivot, size delta and
// anchored position, plus local rotation and scale. Every Object has one.
class RectTransform {
public:
    explicit RectTransform(Object& owner);

    Object& GetObject() const { return _owner; }
    RectTransform* Parent() const;

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);

    // Anchors 0..1 on both axes and both offsets zero: the rectangle covers its parent.
    void Stretch();

    Vec2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    Vec2 OffsetMax() const { return _anchoredPosition + _sizeDelta * (Vec2{1, 1} - _pivot); }
    void SetOffsetMin(Vec2 v);  // moves only the lower-left corner
    void SetOffsetMax(Vec2 v);  // moves only the upper-right corner

    Vec2 Size() const { return _size; }
    Rect GetRect() const { return {-_pivot.x * _size.x, -_pivot.y * _size.y, _size.x, _size.y}; }
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    Vec3 LocalEulerAngles() const { return _euler; }
    void SetLocalEulerAngles(Vec3 e);
    Vec3 LocalScale() const { return _scale; }
    void SetLocalScale(Vec3 s);
    void SetLocalScale(float s) { SetLocalScale({s, s, s}); }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
    // The same, kept between calls until this rectangle or one above it changes.
    const Mat4& World() const;
    Mat4 WorldToLocal() const { return LocalToWorld().InverseAffine(); }
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().TransformPoint(world); }
    Vec3 LossyScale() const;

    // World corners in the order bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    std::array<Vec3, 4> GetLocalCorners() const;

    // Screen overlay canvases: world space is screen pixels, so a screen point maps straight in.
    // A collapsed element (zero scale) has no such point; it then gives its pivot (0, 0), a finite
    // answer that callers may round to cell numbers safely. TryScreenPointToLocalPoint tells.
    Vec2 ScreenPointToLocalPoint(Vec2 screen) const;
    bool TryScreenPointToLocalPoint(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // The same with this element's local-to-world matrix already at hand (the raycast walks the
    // tree once). False when the element is collapsed (a zero scale), as nothing of it is on screen.
    bool ContainsWorldPoint(const Mat4& localToWorld, Vec2 screen) const;

    // Recomputes the size from the parent; notifies the object's components and the children when it
    // changed. Called by the tree whenever an input of the size may have changed.
    void RefreshSize();
    // The tree calls this when the object moves to another parent.
    void MarkMoved() { Touch(); }

private:
    void Touch();  // an input of the world matrix changed
    Vec2 ParentSize() const;
    Vec2 ParentPivot() const;

    Object& _owner;
    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100, 100};
    Vec2 _anchoredPosition{0, 0};
    float _z = 0;
    Vec3 _euler{0, 0, 0};
    Vec3 _scale{1, 1, 1};
    Vec2 _size{100, 100};

    mutable Mat4 _world;
    mutable std::uint64_t _worldStamp = 0;  // grows each time _world is rebuilt
    mutable const RectTransform* _worldParent = nullptr;
    mutable std::uint64_t _worldParentStamp = 0;
    mutable bool _worldDirty = true;
    mutable std::uint64_t _worldCheckedAt = 0;  // the transform revision _world was last found right at
};

}  // namespace gf
