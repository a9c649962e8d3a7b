/*
 * Keeps the scene tree: a parent owns its children through unique_ptr, while a child holds a plain
 * pointer back up. A change of activity goes in two passes: RefreshActiveInHierarchy settles the
 * kept flags of the whole subtree, then PropagateActivation lets the components react. Moving an
 * object runs through Detach, which hands out the owning pointer so that SetParent can store it
 * elsewhere and DestroyNow can free it. Destroy only queues the object with its scene; Teardown
 * runs the closing callbacks.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/tree_revision.h"
#include "engine/log/log.h"

namespace gf {

// Handing out *this this early works because the rectangle's constructor only stores the
// reference.
Object::Object(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)), _rect(*this) {
    MarkTreeChanged();
}

// This body calls neither OnDisable nor OnDestroy. Teardown does, so it has to run earlier where
// those are wanted.
Object::~Object() {
    MarkTreeChanged();
    // Children first, then components: a component's destructor may still look at its object.
    _children.clear();
    _components.clear();
}

Engine& Object::GetEngine() const {
    return _scene->GetEngine();
}

std::string Object::Path() const {
    if (!_parent) return _name;
    std::string path = _name;
    // The loop stops before the topmost object, so its name is left out: for Root > Menu > Play
    // the result is "Menu/Play", the form Find takes when called on the root.
    for (const Object* p = _parent; p && p->_parent; p = p->_parent) path = p->_name + "/" + path;
    return path;
}

void Object::RefreshActiveInHierarchy() {
    bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    // Below an object whose flag holds, every flag is already right.
    if (now == _activeInHierarchy) return;
    // Stored before the recursion, because each child works out its own flag from this one.
    _activeInHierarchy = now;
    for (auto& child : _children) child->RefreshActiveInHierarchy();
}

void Object::SetActive(bool active) {
    if (_activeSelf == active) return;
    MarkTreeChanged();
    bool before = _activeInHierarchy;
    _activeSelf = active;
    // Every flag below is set before the first OnEnable or OnDisable runs, so that one of them
    // asking about another object of the subtree gets the answer of the finished change.
    RefreshActiveInHierarchy();
    // Below an inactive parent only _activeSelf changes, so the components hear nothing.
    if (before != _activeInHierarchy) PropagateActivation(_activeInHierarchy);
}

void Object::PropagateActivation(bool nowActive) {
    // An index with a fresh size() survives a callback that adds a component and makes the vector
    // reallocate.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (nowActive && !c->_awoken && c->_enabled) c->CallAwake();
        c->RefreshEnabledState();
        if (!nowActive) GetEngine().Routines().StopAllOf(*c);
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        Object* child = _children[i].get();
        // A child switched off by itself was inactive before and stays so, which makes its whole
        // subtree irrelevant here.
        if (child->_activeSelf) child->PropagateActivation(nowActive);
    }
}

bool Object::IsChildOf(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->_parent)
        if (o == ancestor) return true;
    return false;
}

// Passes ownership to the caller and returns null for an object without a parent. Dropping the
// result destroys the object.
std::unique_ptr<Object> Object::Detach() {
    if (!_parent) return nullptr;
    auto& siblings = _parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    // Taken out of the slot first, as erasing a slot that still owned the object would delete it
    // in the middle of this call.
    std::unique_ptr<Object> self = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    // Without a parent the flag falls back to _activeSelf, which is why SetParent refreshes it
    // again under the new parent.
    RefreshActiveInHierarchy();
    MarkTreeChanged();
    return self;
}

void Object::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& c : _children) c->SetSceneRecursive(scene);
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
    if (!parent) throw std::invalid_argument("SetParent: an object needs a parent (use the scene root)");
    if (parent == _parent) return;
    // IsChildOf counts the object itself, so this also refuses making an object its own parent. A
    // cycle would leave the upward walks without an end.
    if (parent->IsChildOf(this))
        throw std::invalid_argument("SetParent: " + _name + " cannot move below itself");
    if (!_parent) throw std::invalid_argument("SetParent: the scene root cannot move");
    // The matrix and the active flag are read before Detach, since both depend on the old parent.
    Mat4 world = _rect.LocalToWorld();
    MarkTreeChanged();
    bool wasActive = ActiveInHierarchy();
    std::unique_ptr<Object> self = Detach();
    _parent = parent;
    RefreshActiveInHierarchy();
    _rect.MarkMoved();
    parent->_children.push_back(std::move(self));
    if (&parent->GetScene() != _scene) {
        // Components waiting for Start move with the object.
        SetSceneRecursive(&parent->GetScene());
    }
    if (worldPositionStays) {
        // World equals parent times local, so the inverse of the new parent's matrix gives the
        // local matrix that keeps the object in place.
        Mat4 local = parent->Rect().WorldToLocal() * world;
        Vec3 col0{local.at(0, 0), local.at(1, 0), local.at(2, 0)};
        Vec3 col1{local.at(0, 1), local.at(1, 1), local.at(2, 1)};
        Vec3 col2{local.at(0, 2), local.at(1, 2), local.at(2, 2)};
        // The columns are the scaled axes, so their lengths are the scale and the first one's
        // direction is the turn about z: a col0 of (0, 2, 0) gives scale 2 and 90 degrees. The x
        // and y angles keep their old values.
        Vec3 scale{col0.Length(), col1.Length(), col2.Length()};
        Vec3 euler = _rect.LocalEulerAngles();
        euler.z = std::atan2(col0.y, col0.x) * kRad2Deg;
        _rect.SetLocalEulerAngles(euler);
        _rect.SetLocalScale(scale);
        _rect.RefreshSize();
        // Anchors stay as they were; the anchored position absorbs the difference to the new
        // parent's rectangle.
        _rect.SetLocalPosition({local.at(0, 3), local.at(1, 3), local.at(2, 3)});
    } else {
        _rect.RefreshSize();
    }
    bool nowActive = ActiveInHierarchy();
    // Runs last, when parent, scene and rectangle are settled, and is skipped if the move left the
    // activity unchanged.
    if (nowActive != wasActive) PropagateActivation(nowActive);
}

std::size_t Object::SiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return i;
    return 0;
}

void Object::SetSiblingIndex(std::size_t index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    std::size_t from = SiblingIndex();
    // The list holds at least this object, so size() - 1 cannot wrap around.
    index = std::min(index, s.size() - 1);
    if (from == index) return;
    MarkTreeChanged();
    auto self = std::move(s[from]);
    s.erase(s.begin() + static_cast<std::ptrdiff_t>(from));
    // The index counts positions after the removal: moving A to 2 in A, B, C, D leaves B, C, D and
    // then gives B, C, A, D.
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Object::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(_parent->_children.size() - 1);
}

Object* Object::CreateChild(std::string name) {
    auto child = std::make_unique<Object>(*_scene, std::move(name));
    Object* raw = child.get();
    raw->_parent = this;
    // A new object has _activeSelf set and no components, so copying the parent's flag is enough
    // and nothing needs to be notified.
    raw->_activeInHierarchy = _activeInHierarchy;
    _children.push_back(std::move(child));
    raw->_rect.RefreshSize();
    return raw;
}

// An empty path gives the object itself. Among siblings with the same name the first one is taken,
// with no return to a later one if the rest of the path fails below it.
Object* Object::Find(std::string_view path) const {
    const Object* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : current->_children)
            if (c->_name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(current);
}

void Object::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_object = this;
    _componentTags = static_cast<std::uint8_t>(_componentTags | c->Tags());
    _components.push_back(std::move(component));
    MarkTreeChanged();
    _scene->QueueStart(c);
    // On an inactive object, or for a disabled component, Awake is left to a later activation,
    // though the component is already queued for Start.
    if (ActiveInHierarchy() && c->_enabled) {
        c->CallAwake();
        c->RefreshEnabledState();
    }
}

void Object::NotifyRectSizeChanged() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_awoken && c->IsActiveAndEnabled()) c->CallOnRectSizeChanged();
    }
}

void Object::Destroy() {
    if (_destroyPending || _tornDown) return;
    _destroyPending = true;
    MarkTreeChanged();  // a layout leaves it out from now on
    _scene->QueueDestroy(this);
}

// Handles this object's components before its children, and a second call does nothing. All
// OnDisable calls of the object come before its first OnDestroy.
void Object::Teardown() {
    if (_tornDown) return;
    _tornDown = true;
    _destroyPending = true;
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_enabledCalled) {
            // Cleared before the call, so code reached from OnDisable already finds the component
            // marked as disabled.
            c->_enabledCalled = false;
            c->CallOnDisable();
        }
        GetEngine().Routines().StopAllOf(*c);
    }
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        // A component that never awoke gets no OnDestroy, but is still forgotten by the scene and
        // expired.
        if (c->_awoken) c->CallOnDestroy();
        c->_destroyed = true;
        _scene->ForgetComponent(c);
        c->ExpireLifetime();
    }
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->Teardown();
    ExpireLifetime();
}

void Object::DestroyNow() {
    Teardown();
    if (_parent) {
        // Nothing may touch a member after this block, as the object is gone. An object without a
        // parent is torn down but not freed here.
        auto self = Detach();  // freed here
    }
}

}  // namespace gf
