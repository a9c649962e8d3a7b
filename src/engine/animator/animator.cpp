/*
 * Runs one state machine per controller layer and writes the resulting track values to the
 * animated objects. The controller is shared and read-only; what changes while playing (parameter
 * values, state times, behaviour instances) lives in the animator, in arrays indexed like the
 * controller's parameters, layers and states. Each update of a layer handles a pending Play or
 * advances the times, may start a transition, and then applies the tracks. Parameter setters and
 * Play only record a request, which the next Tick acts on.
 */
#include "engine/animator/animator.h"

#include <cmath>

#include "engine/animator/animator_system.h"
#include "engine/core/object.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/ui/canvas_group.h"

namespace gf {

Animator::~Animator() = default;

void Animator::Awake() {
    AnimatorSystem::Of(GetEngine()).Register(*this);
    // A controller set before Awake has already built its layers; building again would discard
    // values set since.
    if (_controller && _layers.empty()) Rebuild();
}

void Animator::OnEnable() {
    // Only a re-enable resets, so parameters set before the first enable survive it.
    if (_wasDisabled && !_keepStateOnDisable) ResetToDefaults();
    _wasDisabled = false;
}

void Animator::OnDisable() {
    _wasDisabled = true;
}

void Animator::OnDestroy() {
    _bindings.clear();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    Rebuild();
}

void Animator::Rebuild() {
    _layers.clear();
    _bindings.clear();
    if (!_controller) return;
    for (const auto& layer : _controller->Layers()) {
        LayerRun run;
        // Every state gets an entry, even an empty one, because Enter and Exit index this list by
        // state number.
        for (const auto& state : layer.states) {
            std::vector<std::unique_ptr<AnimatorStateBehaviour>> made;
            for (const auto& factory : state.behaviours) made.push_back(factory());
            run.behaviours.push_back(std::move(made));
        }
        _layers.push_back(std::move(run));
    }
    ResetToDefaults();
}

// Restores parameters and layers but keeps the behaviour instances. The states left get no exit
// notice; clearing `entered` makes the next update announce the default state again. A layer
// without states gets state -1, which Info and Apply take as nothing to play.
void Animator::ResetToDefaults() {
    if (!_controller) return;
    _values.clear();
    for (const auto& p : _controller->Parameters()) _values.push_back(p.defaultValue);
    const auto& layers = _controller->Layers();
    for (std::size_t i = 0; i < _layers.size() && i < layers.size(); ++i) {
        LayerRun& run = _layers[i];
        run.current = {layers[i].states.empty() ? -1 : layers[i].defaultState, 0, 0};
        run.next = {};
        run.inTransition = false;
        run.transitionTime = run.transitionDuration = 0;
        run.entered = false;
        run.pendingPlay = -1;
    }
}

int Animator::Parameter(std::string_view name) const {
    int index = _controller ? _controller->FindParameter(name) : -1;
    if (index < 0) LogError(Format("Animator {0} has no parameter \"{1}\"", DebugName(), name));
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Parameter(name);
    if (i >= 0) _values[i] = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name);
    return i >= 0 && _values[i];
}

// A trigger is stored as a bool like the others; what sets it apart is that ConsumeTriggers clears
// it when a transition uses it.
void Animator::SetTrigger(std::string_view name) {
    SetBool(name, true);
}
void Animator::ResetTrigger(std::string_view name) {
    SetBool(name, false);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int index = _controller ? _controller->FindState(state, layer) : -1;
    if (index < 0 || layer >= static_cast<int>(_layers.size())) {
        LogError(Format("Animator {0} has no state \"{1}\" on layer {2}", DebugName(), state, layer));
        return;
    }
    // Only the latest request per layer is kept, so a second Play before the next update replaces
    // the first.
    _layers[layer].pendingPlay = index;
    _layers[layer].pendingTime = normalizedTime;
}

AnimatorStateInfo Animator::Info(int layer, const StatePlay& play) const {
    if (!_controller || play.state < 0) return {};
    const AnimatorState& s = _controller->Layers()[layer].states[play.state];
    // Normalized time is not wrapped for loops: 3 s into a 2 s state gives 1.5. A state without
    // length reports 1, as if finished.
    return {s.fullPathHash, s.shortNameHash, s.length > 0 ? play.time / s.length : 1.0f, s.length, s.loop};
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return {};
    return Info(layer, _layers[layer].current);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    // `next` keeps its old contents after a transition completes, so inTransition must decide
    // whether it counts.
    if (layer < 0 || layer >= static_cast<int>(_layers.size()) || !_layers[layer].inTransition) return {};
    return Info(layer, _layers[layer].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(_layers.size()) && _layers[layer].inTransition;
}

void Animator::Tick(float deltaTime) {
    if (!_controller) return;
    float dt = deltaTime * _speed;
    // Layers run in index order, so where two layers animate the same property the later one's
    // value stands.
    for (int i = 0; i < static_cast<int>(_layers.size()); ++i) TickLayer(i, dt);
}

void Animator::Enter(int layer, const StatePlay& play) {
    AnimatorStateInfo info = Info(layer, play);
    for (auto& b : _layers[layer].behaviours[play.state]) {
        // Caught per behaviour, so one that throws stops neither the others nor the event below.
        try {
            b->OnStateEnter(*this, info, layer);
        } catch (...) {
            LogError(Format("Animator {0} state enter failed: {1}", DebugName(),
                            DescribeException(std::current_exception())));
        }
    }
    StateEntered.Raise(info, layer);
}

void Animator::Exit(int layer, const StatePlay& play) {
    AnimatorStateInfo info = Info(layer, play);
    for (auto& b : _layers[layer].behaviours[play.state]) {
        try {
            b->OnStateExit(*this, info, layer);
        } catch (...) {
            LogError(Format("Animator {0} state exit failed: {1}", DebugName(),
                            DescribeException(std::current_exception())));
        }
    }
    StateExited.Raise(info, layer);
}

void Animator::TickLayer(int index, float dt) {
    const auto& def = _controller->Layers()[index];
    if (def.states.empty()) return;
    LayerRun& run = _layers[index];
    if (run.pendingPlay >= 0) {
        StatePlay old = run.current, oldNext = run.next;
        bool wasEntered = run.entered, wasInTransition = run.inTransition;
        const AnimatorState& s = def.states[run.pendingPlay];
        // Play's time is a fraction of the length: 0.5 on a 2 s state starts at 1 s. Equal current
        // and previous times mean no exit time counts as crossed by the jump.
        run.current = {run.pendingPlay, run.pendingTime * s.length, run.pendingTime * s.length};
        run.inTransition = false;
        // Cleared before Enter, so a Play called from an enter notice stays pending for the next
        // update.
        run.pendingPlay = -1;
        run.entered = true;
        Enter(index, run.current);
        // Exits go only to states that had their enter. In a transition both its source and its
        // target had one, so both are left, target first.
        if (wasEntered) {
            if (wasInTransition) Exit(index, oldNext);
            Exit(index, old);
        }
        Apply(index);
        return;
    }
    // The first update announces the state at time 0 without advancing it, so its start is shown
    // for one frame.
    if (!run.entered) {
        run.entered = true;
        Enter(index, run.current);
    } else {
        const AnimatorState& s = def.states[run.current.state];
        run.current.previousTime = run.current.time;
        run.current.time += dt * s.speed;
        if (run.inTransition) {
            run.next.previousTime = run.next.time;
            run.next.time += dt * def.states[run.next.state].speed;
            // The cross-fade runs on the animator's time; the states' own speeds do not shorten or
            // stretch it.
            run.transitionTime += dt;
            if (run.transitionTime >= run.transitionDuration) {
                StatePlay old = run.current;
                // The target keeps the time it gained while fading in: after a 0.25 s fade at
                // speed 1 it goes on from about 0.25 s.
                run.current = run.next;
                run.inTransition = false;
                Exit(index, old);
            }
        }
    }
    // A running transition is never interrupted by another one, only by Play or a reset. One that
    // has just completed may be followed by a new one in this same update.
    if (!_layers[index].inTransition) TryTransition(index);
    Apply(index);
}

// All conditions must hold. An unknown parameter fails the test, and an empty list passes it.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        int i = _controller->FindParameter(c.parameter);
        if (i < 0 || _values[i] != c.value) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    const auto& params = _controller->Parameters();
    for (const auto& c : t.conditions) {
        int i = _controller->FindParameter(c.parameter);
        if (i >= 0 && params[i].isTrigger) _values[i] = false;
    }
}

bool Animator::TryTransition(int index) {
    const auto& def = _controller->Layers()[index];
    LayerRun& run = _layers[index];
    const AnimatorState& current = def.states[run.current.state];
    // For a looping state with an exit time below 1, this asks whether the last step crossed that
    // point in any loop. With exit time 0.75, a step from 1.7 to 1.8 gives floor(0.95) = 0 and
    // floor(1.05) = 1, so it is reached; from 1.8 to 1.9 both give 1, so it is not. If the
    // conditions fail at the crossing, the transition waits for the next loop. Otherwise total
    // normalized time is compared directly.
    auto exitTimeReached = [&](float exitTime) {
        if (current.length <= 0) return true;
        float before = run.current.previousTime / current.length;
        float now = run.current.time / current.length;
        if (!current.loop || exitTime >= 1) return now >= exitTime;
        return std::floor(before - exitTime) < std::floor(now - exitTime);
    };
    // Any-state transitions take precedence over the current state's own.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : def.transitions) {
            if (pass == 0 ? t.from != -1 : t.from != run.current.state) continue;
            if (pass == 0 && t.to == run.current.state && !t.canTransitionToSelf) continue;
            // With neither a condition nor an exit time nothing would hold the transition back, so
            // it is never taken.
            if (t.conditions.empty() && !t.hasExitTime) continue;
            if (!ConditionsHold(t)) continue;
            if (t.hasExitTime && !exitTimeReached(t.exitTime)) continue;
            // Done before Enter, so a trigger set again by an enter notice is kept for a later
            // transition.
            ConsumeTriggers(t);
            run.next = {t.to, 0, 0};
            run.inTransition = true;
            run.transitionTime = 0;
            run.transitionDuration = t.duration;
            Enter(index, run.next);
            LayerRun& after = _layers[index];
            // Enter's notices can lead to ResetToDefaults, which empties `next`; testing
            // inTransition again keeps that empty state from becoming current.
            if (after.inTransition && t.duration <= 0) {
                StatePlay old = after.current;
                after.current = after.next;
                after.inTransition = false;
                Exit(index, old);
            }
            return true;
        }
    }
    return false;
}

// Remembers found objects by path. An entry whose reference has become empty is passed over and
// the path searched again; a failed search is not remembered, so an object added later is still
// picked up.
Object* Animator::Resolve(const std::string& path) {
    if (path.empty()) return &GetObject();
    for (auto& b : _bindings)
        if (b.path == path && b.object) return b.object.Get();
    Object* found = GetObject().Find(path);
    if (found) _bindings.push_back({AnimatorTrack::Property::LocalScale, path, Ref<Object>(found)});
    return found;
}

namespace {
// Maps a state's running time onto its keys: at 2.5 s a looping 2 s state reads 0.5 s, while one
// that does not loop holds at 2 s.
float TrackTime(const AnimatorState& s, float time) {
    if (s.length <= 0) return 0;
    if (s.loop) return std::fmod(time, s.length);
    return time < s.length ? time : s.length;
}
}  // namespace

void Animator::Apply(int index) {
    const auto& def = _controller->Layers()[index];
    const LayerRun& run = _layers[index];
    if (run.current.state < 0) return;
    const AnimatorState& cur = def.states[run.current.state];
    const AnimatorState* next = run.inTransition ? &def.states[run.next.state] : nullptr;
    // Share of the target state in the blend: 0.1 s into a 0.4 s transition gives 0.25.
    float weight = next && run.transitionDuration > 0 ? run.transitionTime / run.transitionDuration : 1;
    auto set = [this](const AnimatorTrack& track, Vec3 v) {
        Object* o = Resolve(track.path);
        if (!o) return;
        switch (track.property) {
            case AnimatorTrack::Property::CanvasGroupAlpha:
                if (auto* g = o->GetComponent<CanvasGroup>()) g->SetAlpha(v.x);
                break;
            case AnimatorTrack::Property::LocalScale:
                o->Rect().SetLocalScale(v);
                break;
            case AnimatorTrack::Property::AnchoredPosition:
                o->Rect().SetAnchoredPosition(v.xy());
                break;
        }
    };
    auto same = [](const AnimatorTrack& a, const AnimatorTrack& b) {
        return a.property == b.property && a.path == b.path;
    };
    // A property both states animate is blended. One that only the current state animates is set
    // at its full value, without fading.
    for (const auto& track : cur.tracks) {
        Vec3 v = track.Evaluate(TrackTime(cur, run.current.time));
        if (next) {
            for (const auto& other : next->tracks)
                if (same(track, other)) v = Lerp(v, other.Evaluate(TrackTime(*next, run.next.time)), weight);
        }
        set(track, v);
    }
    if (!next) return;
    // Properties that only the target animates take its value in full from the start of the
    // transition.
    for (const auto& track : next->tracks) {
        bool shared = false;
        for (const auto& other : cur.tracks) shared = shared || same(track, other);
        if (!shared) set(track, track.Evaluate(TrackTime(*next, run.next.time)));
    }
}

}  // namespace gf
