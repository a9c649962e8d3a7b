/*
 * Turns anchors, pivot, size delta and the parent's rectangle into a size, a local position and a
 * world matrix. Setters call Touch, which marks this rectangle dirty and raises a counter shared
 * by all rectangles; where the size may change, RefreshSize follows and carries a new size down
 * the tree. World() rebuilds its kept matrix lazily, comparing the shared counter first and then
 * the stamps of the parent chain. Corner and screen point queries work from that matrix.
 */
#include "engine/core/rect_transform.h"

#include <atomic>
#include <cmath>

#include "engine/core/object.h"

namespace gf {

namespace {
// Goes up whenever any rectangle's place, size, turn or scale changes, or a rectangle moves to another
// parent: a world matrix checked since the last change is still right, with no walk to the root.
std::atomic<std::uint64_t> gTransformRevision{1};
}  // namespace

// The counter starts at 1 and _worldCheckedAt at 0, so the first World() call cannot mistake the
// empty cache for a checked one.
std::uint64_t TransformRevision() {
    return gTransformRevision.load(std::memory_order_relaxed);
}

RectTransform::RectTransform(Object& owner) : _owner(owner) {}

// Children are not visited: they notice the change in World(), when this rectangle's stamp has
// grown.
void RectTransform::Touch() {
    _worldDirty = true;
    gTransformRevision.fetch_add(1, std::memory_order_relaxed);
}

RectTransform* RectTransform::Parent() const {
    Object* p = _owner.Parent();
    return p ? &p->Rect() : nullptr;
}

Vec2 RectTransform::ParentSize() const {
    auto* p = Parent();
    return p ? p->Size() : Vec2{0, 0};
}

// With no parent the size counts as zero, so the local position is simply the anchored position.
Vec2 RectTransform::ParentPivot() const {
    auto* p = Parent();
    return p ? p->Pivot() : Vec2{0.5f, 0.5f};
}

// In these setters Touch may precede the assignment only because nothing between the two calls
// World(), which would record the old matrix as current.
void RectTransform::SetAnchorMin(Vec2 v) {
    Touch();
    _anchorMin = v;
    RefreshSize();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    Touch();
    _anchorMax = v;
    RefreshSize();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Touch();
    _anchorMin = min;
    _anchorMax = max;
    RefreshSize();
}
// The size does not depend on the pivot, so no RefreshSize is needed. The children's positions do,
// and they follow through the stamp.
void RectTransform::SetPivot(Vec2 v) {
    Touch();
    _pivot = v;
}
void RectTransform::SetSizeDelta(Vec2 v) {
    Touch();
    _sizeDelta = v;
    RefreshSize();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    Touch();
    _anchoredPosition = v;
}

void RectTransform::Stretch() {
    Touch();
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _sizeDelta = {0, 0};
    _anchoredPosition = {0, 0};
    RefreshSize();
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Touch();
    Vec2 delta = v - OffsetMin();
    _sizeDelta -= delta;
    // The shift by the remaining pivot share holds the upper-right corner still. With pivot 0.5,
    // size delta 100 and position 0, moving the offset from -50 to -30 gives size delta 80 and
    // position 10, and the other offset stays 50.
    _anchoredPosition += delta * (Vec2{1, 1} - _pivot);
    RefreshSize();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Touch();
    Vec2 delta = v - OffsetMax();
    _sizeDelta += delta;
    // The mirrored case: the size grows by the delta, and the shift by the pivot share keeps the
    // lower-left corner in place.
    _anchoredPosition += delta * _pivot;
    RefreshSize();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Touch();
    Vec2 p = ParentSize();
    // Solves the formula of RefreshSize for the size delta: with a parent 400 wide and anchors
    // 0.25 and 0.75, a size of 300 needs a delta of 300 - 200 = 100.
    if (axis == Axis::Horizontal)
        _sizeDelta.x = size - p.x * (_anchorMax.x - _anchorMin.x);
    else
        _sizeDelta.y = size - p.y * (_anchorMax.y - _anchorMin.y);
    RefreshSize();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Touch();
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    float anchor = fromEnd ? 1.0f : 0.0f;
    if (horizontal) {
        _anchorMin.x = _anchorMax.x = anchor;
        _sizeDelta.x = size;
        // The position is that of the pivot, measured from the anchored edge. For the right edge
        // with inset 10, size 100 and pivot 0.5 it is -10 - 50 = -60, which puts the element's
        // right side 10 inside the parent's.
        _anchoredPosition.x = fromEnd ? -inset - size * (1 - _pivot.x) : inset + size * _pivot.x;
    } else {
        _anchorMin.y = _anchorMax.y = anchor;
        _sizeDelta.y = size;
        _anchoredPosition.y = fromEnd ? -inset - size * (1 - _pivot.y) : inset + size * _pivot.y;
    }
    RefreshSize();
}

Vec3 RectTransform::LocalPosition() const {
    Vec2 p = ParentSize();
    // Local space has its origin at the parent's pivot, so this is the parent's lower-left corner.
    // With a parent 200 wide, pivot 0.5, anchors at 0 and an anchored position of 30, x becomes
    // -100 + 0 + 30 = -70.
    Vec2 parentMin = -(ParentPivot() * p);
    Vec2 anchorRef = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    Vec2 pos = parentMin + p * anchorRef + _anchoredPosition;
    return {pos.x, pos.y, _z};
}

void RectTransform::SetLocalPosition(Vec3 v) {
    Touch();
    Vec3 current = LocalPosition();
    // The anchored position enters LocalPosition unscaled, so adding the difference hits the
    // target whatever the anchors are.
    _anchoredPosition += Vec2{v.x - current.x, v.y - current.y};
    _z = v.z;
}

void RectTransform::SetLocalEulerAngles(Vec3 e) {
    Touch();
    _euler = e;
}
void RectTransform::SetLocalScale(Vec3 s) {
    Touch();
    _scale = s;
}

Mat4 RectTransform::LocalMatrix() const {
    return Mat4::TRS(LocalPosition(), _euler, _scale);
}

const Mat4& RectTransform::World() const {
    const std::uint64_t revision = gTransformRevision.load(std::memory_order_relaxed);
    if (_worldCheckedAt == revision) return _world;
    // Rebuilt only when this rectangle changed, or the parent it was built on changed or was
    // rebuilt since; otherwise a walk up the chain of stamps.
    const RectTransform* parent = Parent();
    if (parent) {
        // Called before the comparison, because it may rebuild the parent and raise the stamp that
        // is compared next.
        const Mat4& parentWorld = parent->World();
        // Stamps are counted separately in each rectangle, so equal numbers mean something only
        // for the same parent; hence the pointer test.
        if (_worldDirty || parent != _worldParent || parent->_worldStamp != _worldParentStamp) {
            _world = parentWorld * LocalMatrix();
            _worldParent = parent;
            _worldParentStamp = parent->_worldStamp;
            _worldDirty = false;
            ++_worldStamp;
        }
    } else if (_worldDirty || _worldParent) {
        _world = LocalMatrix();
        _worldParent = nullptr;
        _worldDirty = false;
        ++_worldStamp;
    }
    // Noted even if nothing was rebuilt, so further calls return at once until some rectangle
    // changes.
    _worldCheckedAt = revision;
    return _world;
}

// Returns a copy, whereas the reference from World() shows new contents after a rebuild.
Mat4 RectTransform::LocalToWorld() const {
    return World();
}

Vec3 RectTransform::WorldPosition() const {
    auto* p = Parent();
    Vec3 local = LocalPosition();
    // The local position lies in the parent's space, so the parent's matrix applies and not this
    // rectangle's own.
    return p ? p->LocalToWorld().TransformPoint(local) : local;
}

void RectTransform::SetWorldPosition(Vec3 w) {
    auto* p = Parent();
    SetLocalPosition(p ? p->WorldToLocal().TransformPoint(w) : w);
}

Vec3 RectTransform::LossyScale() const {
    Vec3 s = _scale;
    // Multiplies the scales axis by axis and leaves rotations between the levels out of account.
    for (auto* p = Parent(); p; p = p->Parent()) s = s * p->LocalScale();
    return s;
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {Vec3{r.x, r.y, 0}, Vec3{r.x, r.y + r.height, 0}, Vec3{r.x + r.width, r.y + r.height, 0},
            Vec3{r.x + r.width, r.y, 0}};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    Mat4 m = LocalToWorld();
    for (auto& c : corners) c = m.TransformPoint(c);
    return corners;
}

namespace {
// Maps a screen point into the local plane of an element; false when the element is collapsed
// (zero scale) or seen edge-on, so that no point of the screen lies on it.
bool ScreenToLocal(const Mat4& localToWorld, Vec2 screen, Vec2& local) {
    const Mat4& m = localToWorld;
    float det = m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
                m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
                m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
    // The determinant is zero as soon as one axis has scale zero, and the matrix then has no
    // inverse. A uniform scale of 0.001 gives 1e-9 and still passes.
    if (std::abs(det) < 1e-12f) return false;
    Mat4 inv = m.InverseAffine();
    // Intersect the screen ray (along z) with the element's plane, so tilted elements map too.
    Vec3 origin = inv.TransformPoint({screen.x, screen.y, 0});
    // Transformed as a direction, so the element's translation has no part in it.
    Vec3 dir = inv.TransformVector({0, 0, 1});
    if (std::abs(dir.z) > 1e-6f) {
        // Solves for the local plane z = 0: an origin.z of 4 and a dir.z of 2 give t = -2.
        float t = -origin.z / dir.z;
        origin = origin + dir * t;
    } else if (std::abs(origin.z) > 1e-4f) {
        return false;
    }
    local = {origin.x, origin.y};
    return true;
}
}  // namespace

Vec2 RectTransform::ScreenPointToLocalPoint(Vec2 screen) const {
    Vec2 local;
    if (!ScreenToLocal(LocalToWorld(), screen, local)) return {0, 0};
    return local;
}

bool RectTransform::TryScreenPointToLocalPoint(Vec2 screen, Vec2& local) const {
    return ScreenToLocal(LocalToWorld(), screen, local);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    return ContainsWorldPoint(LocalToWorld(), screen);
}

bool RectTransform::ContainsWorldPoint(const Mat4& localToWorld, Vec2 screen) const {
    Vec2 local;
    // Points exactly on the border count as inside.
    return ScreenToLocal(localToWorld, screen, local) && GetRect().Contains(local);
}

void RectTransform::RefreshSize() {
    Vec2 p = ParentSize();
    Vec2 size = p * (_anchorMax - _anchorMin) + _sizeDelta;
    // This ends the walk down the tree. If a parent grows from 400 to 500, a child with anchors 0
    // and 1 and a delta of -20 goes from 380 to 480, while one with equal anchors keeps its size
    // and its children are not visited.
    if (size == _size) return;
    // Stored before the notification and the recursion, since both components and children read
    // the new size.
    _size = size;
    Touch();  // the children's places hang on this size
    _owner.NotifyRectSizeChanged();
    // The count is read anew on each pass because a component may have changed the child list
    // during the notification.
    for (std::size_t i = 0; i < _owner.ChildCount(); ++i) _owner.Child(i)->Rect().RefreshSize();
}

}  // namespace gf
