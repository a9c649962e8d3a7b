#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator/animator_controller.h"
#include "engine/animator/animator_state_behaviour.h"
#include "engine/animator/animator_state_info.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace gf {

class Object;

// Plays an AnimatorController on its object: bool parameters and triggers drive transitions between
// timed states whose tracks set canvas-group alpha, local scale and anchored position. Updated once
// per frame at the animator phase (scaled time unless told otherwise).
//
// Notices: a state's enter comes on the first update in which a transition into it starts (for the
// default state, the first update; for Play, the next update); its exit when the transition out of it
// has completed. With a zero-length transition both come in that update, enter first. A trigger stays
// set until a transition that tests it fires. Deactivating the object puts the animator back to its
// default state and parameter values when it is next enabled (unless SetKeepStateOnDisable).
class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller)
        : _controller(std::move(controller)) {}
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Jumps to the state (short name or full path) at the next update, cancelling any transition.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);

    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextStateInfo(int layer = 0) const;  // empty unless in a transition
    bool IsInTransition(int layer = 0) const;
    int LayerCount() const { return static_cast<int>(_layers.size()); }

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed < 0 ? 0 : speed; }
    bool IgnoresTimeScale() const { return _ignoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }
    void SetKeepStateOnDisable(bool keep) { _keepStateOnDisable = keep; }

    // Advances the state machines; the animator system calls it every frame.
    void Tick(float deltaTime);

    // Raised after the state behaviours' notices: (state, layer index).
    Event<const AnimatorStateInfo&, int> StateEntered;
    Event<const AnimatorStateInfo&, int> StateExited;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct StatePlay {
        int state = -1;
        float time = 0;  // seconds
        float previousTime = 0;
    };
    struct LayerRun {
        StatePlay current;
        StatePlay next;
        bool inTransition = false;
        float transitionTime = 0;
        float transitionDuration = 0;
        bool entered = false;
        int pendingPlay = -1;
        float pendingTime = 0;
        std::vector<std::vector<std::unique_ptr<AnimatorStateBehaviour>>> behaviours;  // per state
    };
    struct Binding {
        AnimatorTrack::Property property;
        std::string path;
        Ref<Object> object;
    };

    void Rebuild();
    void ResetToDefaults();
    void TickLayer(int index, float dt);
    bool TryTransition(int index);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void Enter(int layer, const StatePlay& play);
    void Exit(int layer, const StatePlay& play);
    AnimatorStateInfo Info(int layer, const StatePlay& play) const;
    void Apply(int layer);
    Object* Resolve(const std::string& path);
    int Parameter(std::string_view name) const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<bool> _values;
    std::vector<LayerRun> _layers;
    std::vector<Binding> _bindings;
    float _speed = 1;
    bool _ignoreTimeScale = false;
    bool _keepStateOnDisable = false;
    bool _wasDisabled = false;
};

}  // namespace gf
