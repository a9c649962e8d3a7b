/*
 * Turns a component's state flags into lifecycle callbacks and forwards the rest to its object or
 * the engine. RefreshEnabledState compares the wanted state with the last one announced, so it
 * calls OnEnable and OnDisable in turn. Callbacks run through Guarded, which keeps their
 * exceptions from the caller.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/tree_revision.h"
#include "engine/log/format.h"
#include "engine/log/log.h"

namespace gf {

Component::~Component() = default;

RectTransform& Component::Rect() const {
    return _object->Rect();
}
Scene& Component::GetScene() const {
    return _object->GetScene();
}
Engine& Component::GetEngine() const {
    return _object->GetEngine();
}
std::string Component::DebugName() const {
    return _object ? _object->Path() : std::string("<detached component>");
}

// An override that calls this base version clears the flag too.
void Component::Update(float /*deltaTime*/) {
    _updates = false;
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _object && _object->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    MarkTreeChanged();
    // Awake has to come before the refresh, which withholds OnEnable until _awoken is set.
    if (_object && _object->ActiveInHierarchy() && !_awoken) CallAwake();
    RefreshEnabledState();
}

void Component::RefreshEnabledState() {
    bool should = IsActiveAndEnabled() && _awoken;
    if (should && !_enabledCalled) {
        // Set before the callback: if OnEnable calls SetEnabled(false), the nested refresh sees
        // true and runs OnDisable at once.
        _enabledCalled = true;
        CallOnEnable();
    } else if (!should && _enabledCalled) {
        _enabledCalled = false;
        CallOnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle) GetEngine().Routines().Stop(handle);
    // Cleared to id 0, so stopping the same handle again does nothing.
    handle = {};
}

void Component::StopAllRoutines() {
    GetEngine().Routines().StopAllOf(*this);
}

namespace {
template <class F>
void Guarded(const Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (...) {
        LogError(Format("{0} of {1} failed: {2}", what, c.DebugName(),
                        DescribeException(std::current_exception())));
    }
}
}  // namespace

void Component::CallAwake() {
    if (_awoken) return;
    // Set before Awake runs, so a SetEnabled inside it cannot start it again, and an Awake that
    // throws is not retried.
    _awoken = true;
    Guarded(*this, "Awake", [this] { Awake(); });
}
void Component::CallStart() {
    Guarded(*this, "Start", [this] { Start(); });
}
void Component::CallUpdate(float dt) {
    Guarded(*this, "Update", [this, dt] { Update(dt); });
}
void Component::CallOnEnable() {
    Guarded(*this, "OnEnable", [this] { OnEnable(); });
}
void Component::CallOnDisable() {
    Guarded(*this, "OnDisable", [this] { OnDisable(); });
}
void Component::CallOnDestroy() {
    Guarded(*this, "OnDestroy", [this] { OnDestroy(); });
}
void Component::CallOnRectSizeChanged() {
    Guarded(*this, "OnRectSizeChanged", [this] { OnRectSizeChanged(); });
}

}  // namespace gf
