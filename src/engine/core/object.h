#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/lifetime.h"
#include "engine/core/rect_transform.h"

namespace gf {

class Scene;
class Engine;

// A node of the scene tree: a name, an active flag, owned children, components and a rectangle.
// Create objects through Scene::CreateObject or Object::CreateChild; destroy them with Destroy(),
// which takes effect at the end of the frame.
class Object final : public Lifetime {
public:
    Object(Scene& scene, std::string name);
    ~Object() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::string DebugName() const override { return _name; }
    std::string Path() const;  // "Root/Parent/Name", for logs and the scene inspector

    Scene& GetScene() const { return *_scene; }
    Engine& GetEngine() const;

    bool ActiveSelf() const { return _activeSelf; }
    // This object and every one above it are active. Kept up to date by every change of an active
    // flag or a parent, before any component hears of the change.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Object* Parent() const { return _parent; }
    // Moves this object under `parent` (null is not allowed: the scene root is the top).
    // With worldPositionStays the world position, rotation about z and scale are kept.
    void SetParent(Object* parent, bool worldPositionStays = true);
    const std::vector<std::unique_ptr<Object>>& Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    Object* Child(std::size_t index) const { return _children.at(index).get(); }
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Object* ancestor) const;  // true for the object itself too

    Object* CreateChild(std::string name);
    // Finds a descendant by a "/"-separated path of names relative to this object.
    Object* Find(std::string_view path) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // The union of the tags of this object's components.
    std::uint8_t ComponentTags() const { return _componentTags; }
    // The first component carrying `tag`, cast to T (T must be the class that sets the tag).
    template <class T>
    T* FindTagged(ComponentTag tag) const;

    RectTransform& Rect() { return _rect; }
    const RectTransform& Rect() const { return _rect; }

    // Requests destruction at the end of the frame (children go with it).
    void Destroy();
    bool IsDestroyPending() const { return _destroyPending; }

    // Internal: used by RectTransform, Scene and Component.
    void NotifyRectSizeChanged();
    void DestroyNow();  // runs OnDisable/OnDestroy below this object and frees it

private:
    friend class Scene;
    friend class Component;

    void AttachComponent(std::unique_ptr<Component> component);
    void PropagateActivation(bool nowActive);
    void RefreshActiveInHierarchy();  // this object's kept flag and those below it
    void SetSceneRecursive(Scene* scene);
    void Teardown();
    std::unique_ptr<Object> Detach();

    Scene* _scene;
    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    bool _tornDown = false;
    std::uint8_t _componentTags = 0;
    Object* _parent = nullptr;
    std::vector<std::unique_ptr<Object>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    RectTransform _rect;
};

template <class T, class... Args>
T* Object::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from gf::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

template <class T>
T* Object::GetComponent() const {
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* Object::FindTagged(ComponentTag tag) const {
    if (!(_componentTags & tag)) return nullptr;
    for (auto& c : _components)
        if (c->Tags() & tag) return static_cast<T*>(c.get());
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : _children)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Object* o = this; o; o = o->_parent)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace gf
