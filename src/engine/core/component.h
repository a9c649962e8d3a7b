#pragma once

#include <cstdint>
#include <string>

#include "engine/core/lifetime.h"

namespace gf {

class Object;
class Scene;
class Engine;
class RectTransform;
class Routine;

// Cheap kind tags for the few component types the renderer and the event system pick out of every
// object each frame, so that they need no dynamic_cast.
enum ComponentTag : std::uint8_t {
    kTagGraphic = 1 << 0,
    kTagCanvas = 1 << 1,
    kTagCanvasGroup = 1 << 2,
    kTagShadow = 1 << 3,
};

// Identifies a routine started by a component; a default handle names no routine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Behaviour attached to an Object. The engine calls, in this order: Awake when the component is
// added to an active object (or when its object first becomes active), OnEnable whenever it becomes
// active and enabled, Start once before its first Update, Update every frame while active and enabled,
// OnDisable when it stops being active and enabled, OnDestroy when its object is destroyed.
class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override;

    Object& GetObject() const { return *_object; }
    RectTransform& Rect() const;
    Scene& GetScene() const;
    Engine& GetEngine() const;
    std::string DebugName() const override;

    std::uint8_t Tags() const { return _tags; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this component: it runs at once up to its first wait and is
    // resumed once per frame; it stops when its object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

protected:
    // Set by the constructors of the tagged kinds, before the component is attached.
    void AddTag(ComponentTag tag) { _tags = static_cast<std::uint8_t>(_tags | tag); }

    virtual void Awake() {}
    virtual void Start() {}
    // A component without an Update of its own runs this one once, and the scene stops calling it.
    virtual void Update(float deltaTime);
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnRectSizeChanged() {}

private:
    friend class Object;
    friend class Scene;

    // Each wrapper catches what the callback throws and logs it with the object's name.
    void CallAwake();
    void CallStart();
    void CallUpdate(float dt);
    void CallOnEnable();
    void CallOnDisable();
    void CallOnDestroy();
    void CallOnRectSizeChanged();
    void RefreshEnabledState();

    Object* _object = nullptr;
    std::uint8_t _tags = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _destroyed = false;
    bool _updates = true;  // false once the plain Update above ran
};

}  // namespace gf
